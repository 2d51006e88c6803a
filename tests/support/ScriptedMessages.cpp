/*
 * Implements the scripted user: each message call appends a Message to m_messages, and answers
 * come from three queues. The queues are filled by answer/answers, answerForAll and leaveChecked
 * before the code under test runs. Each queue is consumed from the front, in call order. Tests
 * then read back what was shown through messages, texts, ofKind and questions.
 */
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace vorn::test {

void ScriptedMessages::error(const QString& text, const QString& code)
{
    // The stored text is ErrorText of the text and code, as it is shown, and the code is also kept
    // on its own.
    m_messages.append({Kind::Error, kCaptionError, ErrorText(text, code), code, {}});
}

void ScriptedMessages::warning(const QString& text)
{
    m_messages.append({Kind::Warning, kCaptionWarning, text, {}, {}});
}

void ScriptedMessages::information(const QString& text)
{
    m_messages.append({Kind::Information, kCaptionInformation, text, {}, {}});
}

void ScriptedMessages::captionedInformation(const QString& caption, const QString& text)
{
    m_messages.append({Kind::Information, caption, text, {}, {}});
}

bool ScriptedMessages::checkMessage(const QString& caption, const QString& text,
                                    const QString& checkText, bool checked)
{
    Message m{Kind::Warning, caption, text, {}, {}};
    m.checkText = checkText;
    m.checkedWhenShown = checked;
    m_messages.append(m);
    // When no check-box state is scripted, the box is returned as it was shown.
    if (m_checkBoxes.empty())
        return checked;
    const bool left = m_checkBoxes.front();
    m_checkBoxes.pop_front();
    return left;
}

bool ScriptedMessages::captionedQuestion(const QString& caption, const QString& text,
                                         DefaultAnswer defaultAnswer)
{
    // Going through question takes the answer from the yes/no queue and applies its
    // unscripted-question failure. The caption of the message it just appended is then replaced.
    const bool yes = question(text, defaultAnswer);
    m_messages.last().caption = caption;
    return yes;
}

AnswerForAll ScriptedMessages::questionForAll(const QString& caption, const QString& text,
                                              bool forAllEnabled)
{
    // Without a scripted for-all answer, the call goes to UserMessages::questionForAll and nothing
    // is appended here.
    if (m_forAll.empty())
        return UserMessages::questionForAll(caption, text, forAllEnabled);
    m_messages.append({Kind::Question, caption, text, {}, {}, DefaultAnswer::No});
    const AnswerForAll answer = m_forAll.front();
    m_forAll.pop_front();
    // YesToAll when the option is not offered fails the test, but the answer is still returned.
    if (answer == AnswerForAll::YesToAll && !forAllEnabled)
        ADD_FAILURE() << "\"Tak dla wszystkich\" is not offered: " << text.toStdString();
    return answer;
}

QStringList ScriptedMessages::questions() const
{
    QStringList out;
    for (const Message& m : m_messages)
        if (m.kind == Kind::Question)
            out << m.text;
    return out;
}

bool ScriptedMessages::question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon)
{
    // The question is recorded before the queue is checked, so it shows up in questions() even
    // when no answer is scripted.
    m_messages.append({Kind::Question, kCaptionQuestion, text, {}, {}, defaultAnswer, icon});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        // ADD_FAILURE does not stop the test, so the caller carries on with the answer No.
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void ScriptedMessages::infoWindow(const InfoWindowRequest& request)
{
    // The whole request is kept in Message::window.
    m_messages.append({Kind::InfoWindow, request.caption, request.text, {}, request});
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Message& m : m_messages)
        out << m.text;
    return out;
}

QList<ScriptedMessages::Message> ScriptedMessages::ofKind(Kind kind) const
{
    QList<Message> out;
    for (const Message& m : m_messages)
        if (m.kind == kind)
            out << m;
    return out;
}

} // namespace vorn::test
