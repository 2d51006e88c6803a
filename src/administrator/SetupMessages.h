#pragma once

#include "common/Messages.h"

#include <QStringList>

namespace vorn::admin {

// The messages of a service the administrator runs on a firm nobody works on yet (a new firm's
// start, the demo): what it says is kept, not shown, and its questions (the notices of the
// tax law on an asset card) are confirmed, since the administrator's own data are meant. A
// step that failed is then reported by failed(), with what the service said.
class SetupMessages : public UserMessages
{
public:
    void error(const QString& text, const QString& code = {}) override;
    void warning(const QString& text) override { m_said << text; }
    void information(const QString& text) override { m_said << text; }
    bool question(const QString&, DefaultAnswer, QuestionIcon) override { return true; }
    void infoWindow(const InfoWindowRequest& request) override;
    using UserMessages::error;

    // A VornError naming the step and what the service said last about it.
    [[noreturn]] void failed(const QString& step) const;

private:
    QStringList m_said;
};

} // namespace vorn::admin
