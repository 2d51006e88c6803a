/*
 * Reads and edits posting schemes and their template lines. PostingSchemes only reads,
 * TemplateLine converts between rows and fields, and ReadMultiplier and CheckTemplateLine judge
 * input before saving. SchemeEditing checks the right, validates, asks before deleting, and saves
 * through RowSet and ApplyChanges. Its completeOnSave callbacks recheck the database when the save
 * runs, so changes made by another workstation are caught then. Its write() shows a
 * ValidationError as a plain error and any other VornError as the save error window.
 */
#include "postings/PostingSchemes.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "postings/NumberingParameters.h"
#include "postings/TemplateCodes.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

const QString kDeletedByOther = QStringLiteral("Rekord został usunięty przez innego użytkownika.");

// ":p0,:p1,..." for the values, which go into params.
QString inList(const QList<qint64>& values, QVariantMap& params, const QString& prefix)
{
    // Values {4, 9} with prefix "s" give ":s0,:s1" and params s0 = 4, s1 = 9; an empty list gives
    // an empty string, so callers skip the IN clause or return early when there are no values.
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        params.insert(name, values.at(i));
    }
    return names.join(QLatin1Char(','));
}

QList<qint64> intList(const QList<int>& values)
{
    // Widens the template codes to the qint64 that inList takes.
    QList<qint64> out;
    for (int v : values)
        out << v;
    return out;
}

} // namespace

TemplateLine TemplateLine::fromRow(const Row& row)
{
    TemplateLine l;
    l.id = row.integer(QStringLiteral("ID"));
    l.schemeId = row.integer(QStringLiteral("ID_WZORCA"));
    l.event = int(row.integer(QStringLiteral("WYDARZENIE")));
    l.amount = row.chr(QStringLiteral("KWOTA"));
    l.debitMask = row.str(QStringLiteral("KONTO_WINIEN"));
    l.creditMask = row.str(QStringLiteral("KONTO_MA"));
    // A NULL multiplier stays unset, which CheckTemplateLine refuses.
    if (!row.isNull(QStringLiteral("MNOZNIK")))
        l.multiplier = row.num(QStringLiteral("MNOZNIK"));
    l.descriptionMask = row.str(QStringLiteral("OPIS_OPERACJI"));
    return l;
}

Row TemplateLine::toRow() const
{
    // Empty texts, a null amount character and an unset multiplier are stored as NULL.
    const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    Row row;
    row.set(QStringLiteral("ID"), id);
    row.set(QStringLiteral("ID_WZORCA"), schemeId);
    row.set(QStringLiteral("WYDARZENIE"), event);
    row.set(QStringLiteral("KWOTA"), amount.isNull() ? QVariant() : QVariant(QString(amount)));
    row.set(QStringLiteral("KONTO_WINIEN"), text(debitMask));
    row.set(QStringLiteral("KONTO_MA"), text(creditMask));
    row.set(QStringLiteral("MNOZNIK"), multiplier ? QVariant(*multiplier) : QVariant());
    row.set(QStringLiteral("OPIS_OPERACJI"), text(descriptionMask));
    return row;
}

QList<PostingScheme> PostingSchemes::schemes() const
{
    QList<PostingScheme> out;
    // Sorted by name, with ID ordering equal names.
    for (const Row& r : m_firm.rows(QStringLiteral("SELECT ID, NAZWA_WZORCA FROM %1 ORDER BY "
                                                   "NAZWA_WZORCA, ID")
                                        .arg(tables::PostingSchemes)))
        out.append({r.integer(QStringLiteral("ID")), r.str(QStringLiteral("NAZWA_WZORCA"))});
    return out;
}

std::optional<PostingScheme> PostingSchemes::scheme(qint64 id) const
{
    const auto r = m_firm.firstRow(QStringLiteral("SELECT ID, NAZWA_WZORCA FROM %1 WHERE ID = :id")
                                       .arg(tables::PostingSchemes),
                                   {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    return PostingScheme{r->integer(QStringLiteral("ID")), r->str(QStringLiteral("NAZWA_WZORCA"))};
}

std::optional<PostingScheme> PostingSchemes::schemeNamed(const QString& name) const
{
    // With duplicate names, the lowest ID wins.
    const auto r = m_firm.firstRow(QStringLiteral("SELECT ID, NAZWA_WZORCA FROM %1 WHERE "
                                                  "NAZWA_WZORCA = :name ORDER BY ID")
                                       .arg(tables::PostingSchemes),
                                   {{QStringLiteral("name"), name}});
    if (!r)
        return std::nullopt;
    return PostingScheme{r->integer(QStringLiteral("ID")), r->str(QStringLiteral("NAZWA_WZORCA"))};
}

QList<TemplateLine> PostingSchemes::lines(qint64 schemeId, const QList<int>& templateCodes) const
{
    QVariantMap params{{QStringLiteral("id"), schemeId}};
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE ID_WZORCA = :id").arg(tables::TemplateLines);
    // No codes means every line of the scheme.
    if (!templateCodes.isEmpty())
        sql += QStringLiteral(" AND WYDARZENIE IN (%1)")
                   .arg(inList(intList(templateCodes), params, QStringLiteral("w")));
    sql += QStringLiteral(" ORDER BY ID");
    QList<TemplateLine> out;
    for (const Row& r : m_firm.rows(sql, params, FindTable(tables::TemplateLines)))
        out << TemplateLine::fromRow(r);
    return out;
}

bool PostingSchemes::postsEventType(qint64 schemeId, int eventType) const
{
    // Event types with no template code are never posted.
    const std::optional<int> code = TemplateCodeOf(eventType);
    if (!code)
        return false;
    QChar amount;
    // For the two write-off types, only a line with the matching amount counts: 'U' for book and
    // 'M' for tax. Any other type is posted by any line of its code.
    if (eventType == EventType::BookWriteOff)
        amount = QLatin1Char('U');
    else if (eventType == EventType::TaxWriteOff)
        amount = QLatin1Char('M');
    for (const TemplateLine& l : lines(schemeId, {*code}))
        if (amount.isNull() || l.amount == amount)
            return true;
    return false;
}

MultiplierEntry ReadMultiplier(const QString& text)
{
    bool ok = false;
    QString t = text.trimmed();
    // A comma is taken as the decimal separator: " 0,5 " reads as 0.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = t.toDouble(&ok);
    // Text that is not a number is refused with value 0 and no message.
    if (!ok)
        return {0.0, true, {}};
    // Both bounds are allowed: -1 and 1 pass, while -1.01 is refused with kMultiplierOutOfRange.
    if (value < -1.0 || value > 1.0)
        return {0.0, true, kMultiplierOutOfRange};
    return {value, false, {}};
}

std::optional<TemplateRefusal> CheckTemplateLine(const TemplateLine& line)
{
    // Refusals come in field order and only the first is returned: accounts (at least one
    // non-blank), a known event, an amount that belongs to it, a multiplier, its range, then the
    // description.
    if (line.debitMask.trimmed().isEmpty() && line.creditMask.trimmed().isEmpty())
        return TemplateRefusal{TemplateField::Accounts,
                               QStringLiteral("Należy określić przynajmniej jedno konto.")};
    bool knownEvent = false;
    for (const TemplateEvent& e : TemplateEvents())
        knownEvent = knownEvent || e.code == line.event;
    if (!knownEvent)
        return TemplateRefusal{TemplateField::Event,
                               QStringLiteral("Typ wydarzenia nie został określony.")};
    if (!AmountBelongsTo(line.amount, line.event))
        return TemplateRefusal{TemplateField::Amount,
                               QStringLiteral("Kwota nie została określona.")};
    // A multiplier of 0 would post nothing, ever.
    if (!line.multiplier || *line.multiplier == 0.0)
        return TemplateRefusal{TemplateField::Multiplier,
                               QStringLiteral("Mnożnik nie został określony.")};
    if (*line.multiplier < -1.0 || *line.multiplier > 1.0)
        return TemplateRefusal{TemplateField::Multiplier, kMultiplierOutOfRange};
    if (line.descriptionMask.trimmed().isEmpty())
        return TemplateRefusal{TemplateField::Description,
                               QStringLiteral("Opis operacji nie został określony.")};
    return std::nullopt;
}

bool SchemeEditing::allowed()
{
    // A missing right is told through the messages before false is returned.
    return m_workplace.rights.HasFirmRight(kRightPostingTemplates, &m_workplace.messages);
}

// Runs the work (which fills row sets and saves them); a refusal is told as it is, any other
// failure as the save error.
bool SchemeEditing::write(const std::function<void()>& work)
{
    // No transaction is opened here; whether a failed save keeps nothing is up to ApplyChanges.
    // Handlers are tried in order, so a ValidationError is shown as its own message before the
    // general VornError case can take it.
    try {
        work();
        return true;
    } catch (const ValidationError& refusal) {
        m_workplace.messages.error(refusal.message());
    } catch (const VornError& failure) {
        InfoWindowRequest w;
        w.caption = kCaptionError;
        w.text = kDataSaveError;
        w.info = QStringList{failure.message()};
        w.iconType = IconType::itError;
        m_workplace.messages.infoWindow(w);
    }
    return false;
}

std::optional<qint64> SchemeEditing::saveScheme(std::optional<qint64> id, const QString& name)
{
    if (!allowed())
        return std::nullopt;
    const QString trimmed = name.trimmed();
    // The name is checked and saved trimmed, so " A " and "A" count as the same name.
    if (trimmed.isEmpty()) {
        m_workplace.messages.error(QStringLiteral("Brak nazwy schematu."));
        return std::nullopt;
    }
    Database& firm = m_workplace.firm;
    qint64 saved = 0;
    const bool ok = write([&] {
        RowSet schemes(tables::PostingSchemes);
        if (id) {
            schemes.load(firm, QStringLiteral("ID = :id"), {{QStringLiteral("id"), *id}});
            // The scheme was deleted elsewhere after it was opened.
            if (schemes.isEmpty())
                throw ValidationError(kDeletedByOther);
            schemes.setValue(0, QStringLiteral("NAZWA_WZORCA"), trimmed);
            saved = *id;
        } else {
            // A new scheme takes its ID from the Schemes counter before the row is saved.
            saved = NextNumber(firm, Counter::Schemes);
            Row row;
            row.set(QStringLiteral("ID"), saved);
            row.set(QStringLiteral("NAZWA_WZORCA"), trimmed);
            schemes.append(row);
        }
        // Two workstations naming two schemes alike at one moment: the second is refused.
        schemes.completeOnSave([trimmed, saved](Database& db, RowSet&) {
            // Runs at save time and excludes the scheme's own ID, so saving a scheme under its
            // present name passes.
            if (db.firstRow(QStringLiteral("SELECT ID FROM %1 WHERE NAZWA_WZORCA = :name AND ID "
                                           "<> :id")
                                .arg(tables::PostingSchemes),
                            {{QStringLiteral("name"), trimmed}, {QStringLiteral("id"), saved}}))
                throw ValidationError(QStringLiteral("Nazwa schematu musi być unikalna."));
        });
        ApplyChanges(firm, {&schemes});
    });
    if (!ok)
        return std::nullopt;
    return saved;
}

std::optional<qint64> SchemeEditing::saveLine(const TemplateLine& line)
{
    // Cleared first so that a refusal from an earlier call is not left for the caller to read.
    m_refusal.reset();
    if (!allowed())
        return std::nullopt;
    // The refusal, with its field, is kept for the caller after its message is shown.
    if ((m_refusal = CheckTemplateLine(line))) {
        m_workplace.messages.error(m_refusal->message);
        return std::nullopt;
    }
    Database& firm = m_workplace.firm;
    TemplateLine toSave = line;
    const bool ok = write([&] {
        RowSet lines(tables::TemplateLines);
        if (line.id != 0) {
            lines.load(firm, QStringLiteral("ID = :id"), {{QStringLiteral("id"), line.id}});
            if (lines.isEmpty())
                throw ValidationError(kDeletedByOther);
            // An existing line keeps the scheme stored with it, whatever schemeId the given line
            // carries.
            toSave.schemeId = lines.at(0).integer(QStringLiteral("ID_WZORCA"));
            lines.update(0, toSave.toRow());
        } else {
            toSave.id = NextNumber(firm, Counter::Templates);
            lines.append(toSave.toRow());
        }
        const qint64 scheme = toSave.schemeId;
        // The scheme must still exist when the line is saved, whether the line is new or changed.
        lines.completeOnSave([scheme](Database& db, RowSet&) {
            if (!db.firstRow(
                    QStringLiteral("SELECT ID FROM %1 WHERE ID = :id").arg(tables::PostingSchemes),
                    {{QStringLiteral("id"), scheme}}))
                throw ValidationError(kDeletedByOther);
        });
        ApplyChanges(firm, {&lines});
    });
    if (!ok)
        return std::nullopt;
    // The ID of the saved line, new or existing.
    return toSave.id;
}

bool SchemeEditing::deleteSchemes(const QList<qint64>& ids, bool marked)
{
    if (ids.isEmpty() || !allowed())
        return false;
    Database& firm = m_workplace.firm;
    QString question = QStringLiteral("Czy chcesz usunąć zaznaczone schematy ?");
    // For a single scheme, its name is read for the question; a scheme already gone is reported
    // and nothing is asked.
    if (!marked) {
        const std::optional<PostingScheme> one = PostingSchemes(firm).scheme(ids.first());
        if (!one) {
            m_workplace.messages.error(kDeletedByOther);
            return false;
        }
        question = QStringLiteral("Czy chcesz usunąć schemat \"%1\" ?").arg(one->name);
    }
    if (!m_workplace.messages.question(question, DefaultAnswer::No))
        return false;
    return write([&] {
        RowSet schemes(tables::PostingSchemes);
        QVariantMap params;
        // Schemes already deleted elsewhere are simply not loaded; unlike deleteLines, the rest
        // are still deleted.
        schemes.load(firm,
                     QStringLiteral("ID IN (%1)").arg(inList(ids, params, QStringLiteral("s"))),
                     params);
        // The loaded rows are cleared from the set, which ApplyChanges saves as their deletion.
        schemes.clear();
        // The lines go first, with any another workstation added meanwhile.
        schemes.completeOnSave([ids](Database& db, RowSet&) {
            QVariantMap p;
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_WZORCA IN (%2)")
                        .arg(tables::TemplateLines, inList(ids, p, QStringLiteral("s"))),
                    p);
        });
        ApplyChanges(firm, {&schemes});
    });
}

bool SchemeEditing::deleteLines(const QList<qint64>& ids, bool marked)
{
    if (ids.isEmpty() || !allowed())
        return false;
    const QString question = marked ? QStringLiteral("Czy chcesz usunąć wybrane wzorce ?")
                                    : QStringLiteral("Czy chcesz usunąć wybrany wzorzec ?");
    if (!m_workplace.messages.question(question, DefaultAnswer::No))
        return false;
    Database& firm = m_workplace.firm;
    return write([&] {
        RowSet lines(tables::TemplateLines);
        QVariantMap params;
        lines.load(firm, QStringLiteral("ID IN (%1)").arg(inList(ids, params, QStringLiteral("l"))),
                   params);
        // A line deleted elsewhere, or an id given twice, leaves fewer rows than ids, and then
        // nothing is deleted.
        if (lines.size() != ids.size())
            throw ValidationError(kDeletedByOther);
        lines.clear();
        ApplyChanges(firm, {&lines});
    });
}

} // namespace vorn
