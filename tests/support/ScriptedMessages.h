#pragma once

#include "common/Messages.h"

#include <QList>
#include <QStringList>
#include <deque>

namespace vorn::test {

// Test double of the user: records every box and answers questions from a script.
// A question the script has no answer for fails the test and is answered No.
class ScriptedMessages : public UserMessages
{
public:
    enum class Kind
    {
        Error,
        Warning,
        Information,
        Question,
        InfoWindow
    };

    struct Message
    {
        Kind kind;
        QString caption;
        QString text; // as shown, with the error code prefix when there is one
        QString code;
        InfoWindowRequest window;
        DefaultAnswer defaultAnswer = DefaultAnswer::Yes;
        QuestionIcon icon = QuestionIcon::Question;
        // A warning with a check box: the box's text and its state when shown.
        QString checkText{};
        bool checkedWhenShown = false;
    };

    ScriptedMessages& answer(bool yes)
    {
        m_answers.push_back(yes);
        return *this;
    }
    ScriptedMessages& answers(std::initializer_list<bool> list)
    {
        for (bool a : list)
            m_answers.push_back(a);
        return *this;
    }

    // The next answers of questionForAll; without one it takes the next Yes/No answer.
    ScriptedMessages& answerForAll(AnswerForAll answer)
    {
        m_forAll.push_back(answer);
        return *this;
    }

    void error(const QString& text, const QString& code = {}) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    bool question(const QString& text, DefaultAnswer defaultAnswer = DefaultAnswer::Yes,
                  QuestionIcon icon = QuestionIcon::Question) override;
    void infoWindow(const InfoWindowRequest& request) override;
    bool captionedQuestion(const QString& caption, const QString& text,
                           DefaultAnswer defaultAnswer = DefaultAnswer::Yes) override;
    void captionedInformation(const QString& caption, const QString& text) override;
    AnswerForAll questionForAll(const QString& caption, const QString& text,
                                bool forAllEnabled) override;
    // Recorded as a warning; the check box is left as scripted by leaveChecked, else as shown.
    bool checkMessage(const QString& caption, const QString& text, const QString& checkText,
                      bool checked) override;
    ScriptedMessages& leaveChecked(bool checked)
    {
        m_checkBoxes.push_back(checked);
        return *this;
    }
    using UserMessages::error;

    const QList<Message>& messages() const { return m_messages; }
    QStringList texts() const;
    QList<Message> ofKind(Kind kind) const;
    // The texts of the questions asked, in order.
    QStringList questions() const;
    int unusedAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear() { m_messages.clear(); }

private:
    QList<Message> m_messages;
    std::deque<bool> m_answers;
    std::deque<AnswerForAll> m_forAll;
    std::deque<bool> m_checkBoxes;
};

} // namespace vorn::test
