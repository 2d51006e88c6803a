#pragma once

#include "common/Row.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;
struct Workplace;

constexpr int kRightPostingTemplates = 73;

// A named set of template lines (F00016ST).
struct PostingScheme
{
    qint64 id = 0;
    QString name; // NAZWA_WZORCA
};

// One line of a scheme (F00014ST): for the events of its template code, the amount it posts
// to the accounts its masks give.
struct TemplateLine
{
    qint64 id = 0;
    qint64 schemeId = 0;              // ID_WZORCA
    int event = 0;                    // WYDARZENIE: the template code, TemplateCodeOf
    QChar amount;                     // KWOTA: the amount code
    QString debitMask;                // KONTO_WINIEN, may be empty when KONTO_MA is set
    QString creditMask;               // KONTO_MA
    std::optional<double> multiplier; // MNOZNIK, -1 .. 1
    QString descriptionMask;          // OPIS_OPERACJI

    static TemplateLine fromRow(const Row& row);
    Row toRow() const;
};

// What an order is built from: the schemes of the firm and their lines.
class PostingSchemes
{
public:
    explicit PostingSchemes(Database& firm) : m_firm(firm) {}

    // In name order; the first is the scheme an order starts with.
    QList<PostingScheme> schemes() const;
    std::optional<PostingScheme> scheme(qint64 id) const;
    std::optional<PostingScheme> schemeNamed(const QString& name) const;
    // The scheme's lines in ID order; with codes, only those of these template codes.
    QList<TemplateLine> lines(qint64 schemeId, const QList<int>& templateCodes = {}) const;
    // Whether the scheme posts events of a type: a line of the type's template code, and
    // for a write-off the line of its own amount ("U" book, "M" tax).
    bool postsEventType(qint64 schemeId, int eventType) const;

private:
    Database& m_firm;
};

inline const QString kMultiplierOutOfRange =
    QStringLiteral("Wartość mnożnika spoza przedziału (-1 ; 1).");

// The multiplier as typed: a text that is not a number is 0 and keeps the focus; a number
// outside -1 .. 1 is told and is 0.
struct MultiplierEntry
{
    double value = 0.0;
    bool keepFocus = false;
    QString message;
};
MultiplierEntry ReadMultiplier(const QString& text);

enum class TemplateField
{
    Accounts,
    Event,
    Amount,
    Multiplier,
    Description
};

struct TemplateRefusal
{
    TemplateField field;
    QString message;
};

// The checks of the template editor, in its order; the first refusal, none when the line
// may be saved.
std::optional<TemplateRefusal> CheckTemplateLine(const TemplateLine& line);

// The changes of the schemes window. Each needs right 73 (told when missing) and writes in
// one transaction; a refusal or failure is told to the user and changes nothing.
class SchemeEditing
{
public:
    explicit SchemeEditing(Workplace& workplace) : m_workplace(workplace) {}

    // A new scheme (no id) or a new name of one; the scheme's ID, none when refused.
    std::optional<qint64> saveScheme(std::optional<qint64> id, const QString& name);
    // A new line (id 0: its ID is drawn, schemeId is the scheme) or an edited one; the
    // line's ID, none when refused (the refusal's field is in lastRefusal()).
    std::optional<qint64> saveLine(const TemplateLine& line);
    const std::optional<TemplateRefusal>& lastRefusal() const { return m_refusal; }

    // After the question (several: "Czy chcesz usunąć zaznaczone schematy ?", one: the
    // scheme's name), the schemes with all their lines; false when nothing was deleted.
    bool deleteSchemes(const QList<qint64>& ids, bool marked);
    // After the question, the lines; a line another user deleted already is told.
    bool deleteLines(const QList<qint64>& ids, bool marked);

private:
    bool allowed();
    bool write(const std::function<void()>& work);

    Workplace& m_workplace;
    std::optional<TemplateRefusal> m_refusal;
};

} // namespace vorn
