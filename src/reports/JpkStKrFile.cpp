/*
 * Writes the JPK_ST_KR control file of one fiscal year as XML, and refuses to give it its name
 * when the firm's identity, the asset list, the inventory numbers or the schema check fail.
 * WriteJpkStKrFile checks the firm, lists the assets, opens a temporary file beside the target and
 * drives Writer through start, one row per asset from ForEachJpkStKrRow, then finish.
 * InventoryNumbers sees the same rows as Writer and collects numbering problems. Only once the XML
 * is flushed does refuse turn those problems, or the schema's refusals, into a ValidationError,
 * and only when none remain is the temporary file renamed to the target path.
 */
#include "reports/JpkStKrFile.h"

#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

namespace vorn {

namespace {

// The namespace of the file's own elements, written as the default namespace; kEtd is written with
// the prefix etd and is used only for the firm's identity and address elements inside Podmiot1.
const QString kTns = QStringLiteral("http://jpk.mf.gov.pl/wzor/2024/04/24/04242/");
const QString kEtd =
    QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/");

// Formats with exactly two decimals, so 1234.5 becomes "1234.50". The comparison also maps a
// negative zero to positive zero, so -0.0 is printed as "0.00" and not as "-0.00".
QString amount(double value)
{
    return QString::number(value == 0 ? 0.0 : value, 'f', 2);
}

// Writes dates as yyyy-MM-dd. An invalid date gives an empty string, and callers that must leave
// an element out test isValid first.
QString day(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// Streams the XML to a device it does not own. Calls must come in the order start, any number of
// row, then finish, because start leaves the root JPK element open and finish is what closes it.
class Writer
{
public:
    explicit Writer(QIODevice* device) : m_xml(device) { m_xml.setAutoFormatting(true); }

    // Writes the namespace declarations before the root element so that the header and subject
    // elements use the default namespace and the etd prefix. The header and subject must come
    // before any row.
    void start(const JpkStKrHeader& h, const QDateTime& created)
    {
        m_xml.writeStartDocument();
        m_xml.writeDefaultNamespace(kTns);
        m_xml.writeNamespace(kEtd, QStringLiteral("etd"));
        m_xml.writeStartElement(kTns, QStringLiteral("JPK"));
        header(h, created);
        subject(h.firm);
    }

    // Writes one ST_KR element. The children are written in a fixed order, and only the optional
    // amounts, E_8 and the disposal group can be left out.
    void row(const JpkStKrRow& r)
    {
        m_xml.writeStartElement(kTns, QStringLiteral("ST_KR"));
        text(QStringLiteral("E_1"), r.E_1);
        // Which one element holds the acquisition date depends on the intangible flag: E_3 for an
        // intangible asset, E_2 otherwise.
        text(r.intangible ? QStringLiteral("E_3") : QStringLiteral("E_2"), day(r.acquired));
        text(QStringLiteral("E_4"), day(r.E_4));
        text(QStringLiteral("E_5"), r.E_5);
        text(QStringLiteral("E_6"), r.E_6);
        text(QStringLiteral("E_7"), r.E_7);
        if (!r.E_8.isEmpty())
            text(QStringLiteral("E_8"), r.E_8);
        // No more than three methods are written, named E_9_1 to E_9_3; further list entries are
        // ignored.
        for (qsizetype i = 0; i < r.E_9.size() && i < 3; ++i)
            text(QStringLiteral("E_9_%1").arg(i + 1), r.E_9.at(i));
        money(QStringLiteral("E_10A"), r.E_10A);
        money(QStringLiteral("E_10B"), r.E_10B);
        // The optional overload of money is chosen here, so when E_11 has no value no element is
        // written, not even a zero.
        money(QStringLiteral("E_11"), r.E_11);
        money(QStringLiteral("E_12"), r.E_12);
        money(QStringLiteral("E_13"), r.E_13);
        money(QStringLiteral("E_15"), r.E_15);
        money(QStringLiteral("E_16"), r.E_16);
        text(QStringLiteral("E_17"), r.E_17);
        money(QStringLiteral("E_18"), r.E_18);
        money(QStringLiteral("E_19"), r.E_19);
        money(QStringLiteral("E_20"), r.E_20);
        money(QStringLiteral("E_21"), r.E_21);
        money(QStringLiteral("E_22"), r.E_22);
        money(QStringLiteral("E_24"), r.E_24);
        money(QStringLiteral("E_25A"), r.E_25A);
        money(QStringLiteral("E_25B"), r.E_25B);
        money(QStringLiteral("E_26"), r.E_26);
        money(QStringLiteral("E_27"), r.E_27);
        // E_28 to E_31 are written only for an asset that has a removal date. E_31 goes inside its
        // own KSeF wrapper, and only when it is not empty.
        if (r.E_28.isValid()) {
            text(QStringLiteral("E_28"), day(r.E_28));
            text(QStringLiteral("E_29"), r.E_29);
            text(QStringLiteral("E_30"), r.E_30);
            if (!r.E_31.isEmpty()) {
                m_xml.writeStartElement(kTns, QStringLiteral("KSeF"));
                text(QStringLiteral("E_31"), r.E_31);
                m_xml.writeEndElement();
            }
        }
        // E_32 takes "1" for a reclassified asset and "2" for every other asset; it is never left
        // out.
        text(QStringLiteral("E_32"), r.reclassified ? QStringLiteral("1") : QStringLiteral("2"));
        m_xml.writeEndElement();
    }

    // Closes the root element. Returns false when the stream reports an error, for example when
    // the device failed to write.
    bool finish()
    {
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return !m_xml.hasError();
    }

private:
    void text(const QString& name, const QString& value)
    {
        m_xml.writeTextElement(kTns, name, value);
    }
    void etd(const QString& name, const QString& value)
    {
        m_xml.writeTextElement(kEtd, name, value);
    }
    void money(const QString& name, double value) { text(name, amount(value)); }
    void money(const QString& name, const std::optional<double>& value)
    {
        if (value)
            money(name, *value);
    }

    // Writes the Naglowek header. KodFormularza carries its system code and schema version as
    // attributes and holds the text JPK_ST. CelZlozenia is "2" for a correction and "1" for a
    // first filing.
    void header(const JpkStKrHeader& h, const QDateTime& created)
    {
        m_xml.writeStartElement(kTns, QStringLiteral("Naglowek"));
        m_xml.writeStartElement(kTns, QStringLiteral("KodFormularza"));
        m_xml.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("JPK_ST_KR (1)"));
        m_xml.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0"));
        m_xml.writeCharacters(QStringLiteral("JPK_ST"));
        m_xml.writeEndElement();
        text(QStringLiteral("WariantFormularza"), QStringLiteral("1"));
        text(QStringLiteral("CelZlozenia"),
             h.correction ? QStringLiteral("2") : QStringLiteral("1"));
        text(QStringLiteral("DataWytworzeniaJPK"), created.toString(Qt::ISODate));
        text(QStringLiteral("RokDataOd"), day(h.year.dataPocz));
        text(QStringLiteral("RokDataDo"), day(h.year.dataKonca));
        text(QStringLiteral("DomyslnyKodWaluty"), QStringLiteral("PLN"));
        text(QStringLiteral("KodUrzedu"), h.firm.taxOffice);
        m_xml.writeEndElement();
    }

    // Writes Podmiot1 with two nested groups, which are closed by the last three writeEndElement
    // calls. REGON, Ulica and NrLokalu are left out when empty; every other field is written even
    // when empty.
    void subject(const FirmIdentity& f)
    {
        m_xml.writeStartElement(kTns, QStringLiteral("Podmiot1"));
        m_xml.writeStartElement(kTns, QStringLiteral("IdentyfikatorPodmiotu"));
        etd(QStringLiteral("NIP"), f.nip);
        etd(QStringLiteral("PelnaNazwa"), f.fullName);
        if (!f.regon.isEmpty())
            etd(QStringLiteral("REGON"), f.regon);
        m_xml.writeEndElement();
        m_xml.writeStartElement(kTns, QStringLiteral("Adres"));
        m_xml.writeStartElement(kTns, QStringLiteral("AdresPol"));
        etd(QStringLiteral("KodKraju"), QStringLiteral("PL"));
        etd(QStringLiteral("Wojewodztwo"), f.province);
        etd(QStringLiteral("Powiat"), f.county);
        etd(QStringLiteral("Gmina"), f.commune);
        if (!f.street.isEmpty())
            etd(QStringLiteral("Ulica"), f.street);
        etd(QStringLiteral("NrDomu"), f.house);
        if (!f.flat.isEmpty())
            etd(QStringLiteral("NrLokalu"), f.flat);
        etd(QStringLiteral("Miejscowosc"), f.city);
        etd(QStringLiteral("KodPocztowy"), f.postcode);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

// What the schema cannot see: every row named by its own inventory number.
class InventoryNumbers
{
public:
    // Reports a row with no number by its ID and does not record it, so empty numbers never count
    // as duplicates of each other.
    void add(const JpkStKrRow& r)
    {
        if (r.E_1.isEmpty()) {
            problems << QStringLiteral("Środek (ID %1) nie ma numeru inwentarzowego: element E_1 "
                                       "musi być wypełniony.")
                            .arg(r.id);
            return;
        }
        // Only the first ID seen for a number is kept. A third asset with the same number is
        // therefore reported against that first ID, not against the second.
        if (const auto it = m_seen.constFind(r.E_1); it != m_seen.constEnd())
            problems << QStringLiteral("Numer inwentarzowy %1 (element E_1) mają dwa środki: ID %2 "
                                       "i ID %3.")
                            .arg(r.E_1)
                            .arg(*it)
                            .arg(r.id);
        else
            m_seen.insert(r.E_1, r.id);
    }
    // All problems are gathered across every row, so one refusal can list every numbering fault at
    // once.
    QStringList problems;

private:
    QHash<QString, qint64> m_seen;
};

// Always throws. The message is a Polish heading followed by one problem per line.
void refuse(const QStringList& problems)
{
    throw ValidationError(QStringLiteral("Pliku JPK_ST_KR nie zapisano:\n") +
                          problems.join(QLatin1Char('\n')));
}

} // namespace

void CheckJpkStKrFirm(const FirmIdentity& firm)
{
    if (const QStringList missing = MissingForControlFile(firm); !missing.isEmpty())
        refuse(missing);
}

// Runs a fixed sequence of steps. Nothing before the rename touches `path`, and every throw before
// the rename leaves the temporary file to be deleted by its destructor.
JpkStKrFileResult WriteJpkStKrFile(Database& firm, const JpkStKrHeader& header, const QString& path,
                                   const JpkStKrFileOptions& options)
{
    CheckJpkStKrFirm(header.firm);
    const QList<qint64> assets = JpkStKrAssets(firm, header.year);
    // An empty year is refused before any file is created, because the file needs at least one
    // ST_KR row.
    if (assets.isEmpty())
        refuse({QStringLiteral("W roku %1 w ewidencji nie ma żadnego przyjętego środka, a plik "
                               "musi mieć co najmniej jeden wiersz ST_KR.")
                    .arg(header.year.rok)});
    // The XXXXXX is replaced with a unique suffix, and the temporary file is created in the
    // target's own directory so that the final rename stays in that directory.
    QTemporaryFile file(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw DataError(QStringLiteral("Nie można utworzyć pliku: ") + path);
    Writer writer(&file);
    writer.start(header,
                 options.created.isValid() ? options.created : QDateTime::currentDateTime());
    InventoryNumbers numbers;
    JpkStKrFileResult result;
    // The progress callback of ForEachJpkStKrRow is bridged to the options' callback, adding the
    // total, so a caller hears for example 500 of 1200.
    ForEachJpkStKrRow(
        firm, header.year, assets,
        [&](const JpkStKrRow& r) {
            numbers.add(r);
            writer.row(r);
            ++result.rows;
        },
        [&](qsizetype done) {
            if (options.progress)
                options.progress(done, assets.size());
        });
    // The flush must happen before the schema check, because the check reads the file again by its
    // name.
    if (!writer.finish() || !file.flush())
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + path);
    // Numbering problems are checked only after the whole file is written, because they are
    // collected while the rows stream through.
    if (!numbers.problems.isEmpty())
        refuse(numbers.problems);
    if (options.validate)
        if (const QStringList problems = JpkStKrSchemaProblems(file.fileName());
            !problems.isEmpty())
            refuse(problems);
    file.close();
    // Sets owner read and write and read for the group and others, replacing whatever permissions
    // the temporary file was created with.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // QFile::rename does not overwrite an existing file, so an existing target is removed first.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DataError(QStringLiteral("Nie można zastąpić pliku: ") + path);
    if (!file.rename(path))
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + path);
    // Auto-removal is turned off only after a successful rename, so the destructor does not delete
    // the finished file.
    file.setAutoRemove(false);
    return result;
}

} // namespace vorn
