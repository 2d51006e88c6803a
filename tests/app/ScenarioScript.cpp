/*
 * Turns a scenario's text into a list of steps. ReadScenario walks the lines, skips blank and "#"
 * lines and splits each remaining line into shell-like words. It strips a trailing "<<" and
 * gathers the input lines up to a "." line, while readStep reads the optional "repeat N" and
 * "fails" prefixes and the program name. Anything unreadable throws std::runtime_error through
 * refuse, with a message beginning "wiersz N".
 */
#include "ScenarioScript.h"

#include <QProcess>
#include <stdexcept>

namespace vorn::test {

namespace {

[[noreturn]] void refuse(int line, const QString& why)
{
    throw std::runtime_error(QStringLiteral("wiersz %1: %2").arg(line).arg(why).toStdString());
}

ScenarioStep readStep(int line, QStringList words)
{
    ScenarioStep step;
    step.line = line;
    // "repeat" must come first and "fails" after it. A missing or non-numeric count, as in "repeat
    // cli ...", fails toInt, and a count of 0 or less is refused too.
    if (!words.isEmpty() && words.first() == QLatin1String("repeat")) {
        bool ok = false;
        step.times = words.value(1).toInt(&ok);
        if (!ok || step.times < 1)
            refuse(line, QStringLiteral("repeat: oczekiwano liczby powtórzeń"));
        words = words.mid(2);
    }
    if (!words.isEmpty() && words.first() == QLatin1String("fails")) {
        step.mustFail = true;
        words.removeFirst();
    }
    // The first word left must be "cli" or "admin", and all later words become the arguments
    // unchanged.
    if (words.isEmpty() ||
        (words.first() != QLatin1String("cli") && words.first() != QLatin1String("admin")))
        refuse(line, QStringLiteral("oczekiwano \"cli\" albo \"admin\""));
    step.program = words.takeFirst();
    step.arguments = words;
    return step;
}

} // namespace

QList<ScenarioStep> ReadScenario(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<ScenarioStep> steps;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList words = QProcess::splitCommand(line);
        // "<<" counts only as the last word, and it is dropped before the step is read, so a bad
        // step line is refused before its input is looked at.
        const bool withInput = !words.isEmpty() && words.last() == QLatin1String("<<");
        if (withInput)
            words.removeLast();
        ScenarioStep step = readStep(i + 1, words);
        if (withInput) {
            // The "." line is matched after trimming, but the input lines are kept untrimmed and
            // joined with '\n', without the "." itself. Setting i to the "." line makes the scan
            // resume after it, so the input lines still count toward later line numbers.
            int end = i + 1;
            while (end < lines.size() && lines.at(end).trimmed() != QLatin1String("."))
                ++end;
            // Input never closed by "." is refused at the step's own line.
            if (end == lines.size())
                refuse(i + 1, QStringLiteral("brak wiersza \".\" kończącego dane wejściowe"));
            step.input = lines.mid(i + 1, end - i - 1).join(QLatin1Char('\n')).toUtf8();
            i = end;
        }
        steps.append(step);
    }
    return steps;
}

} // namespace vorn::test
