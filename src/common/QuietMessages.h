#pragma once

#include "common/Messages.h"

namespace vorn {

// Work done without a user at hand (an import, a benchmark): its messages go unseen and its
// questions are answered No.
class QuietMessages : public UserMessages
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
