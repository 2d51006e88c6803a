/*
 * Collects what a service says instead of showing it. A failed step becomes a VornError carrying
 * the step name and everything collected so far.
 */
#include "administrator/SetupMessages.h"

#include "common/Errors.h"
#include "common/Messages.h"

namespace vorn::admin {

void SetupMessages::error(const QString& text, const QString& code)
{
    m_said << (code.isEmpty() ? text : ErrorText(text, code));
}

void SetupMessages::infoWindow(const InfoWindowRequest& request)
{
    m_said << request.text;
    m_said << request.info;
}

void SetupMessages::failed(const QString& step) const
{
    QString text = step;
    // Every message kept so far follows the step name, joined by spaces.
    if (!m_said.isEmpty())
        text += QStringLiteral(" ") + m_said.join(QLatin1Char(' '));
    throw VornError(text);
}

} // namespace vorn::admin
