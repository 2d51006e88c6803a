#pragma once

#include "common/Messages.h"

namespace vorn {

// Messages nobody reads and questions answered No: a benchmark measures the work, not a user.
class SilentMessages : public UserMessages
{
public:
    void error(const QString&, const QString&) override {}
    void warning(const QString&) override {}
    void information(const QString&) override {}
    bool question(const QString&, DefaultAnswer, QuestionIcon) override { return false; }
    void infoWindow(const InfoWindowRequest&) override {}
    using UserMessages::error;
};

} // namespace vorn
