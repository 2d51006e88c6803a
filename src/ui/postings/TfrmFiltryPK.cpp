/*
 * A filter dialog for accounting orders with two identical frames, one for the issue date and one
 * for the posting date, plus the code that stores the filter in a settings file. Each frame is a
 * "Wszystkie" box, a from/to date pair and two buttons that fill the pair with the current month
 * or the fiscal year. The constructor builds both frames, loads the given filter into them and
 * leaves the dates editable only where "Wszystkie" is off. confirm() reads the widgets back
 * through input() and asks CheckOrderFilter; a refusal shows its message and moves the focus to
 * the date at fault. LoadOrderFilter and SaveOrderFilter keep the same six values under one
 * settings group, with dates as ISO text.
 */
#include "ui/postings/TfrmFiltryPK.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The settings group shared by LoadOrderFilter and SaveOrderFilter; the key suffixes Wyst and
// Ksieg match the suffixes given to makeFrame.
const QString kSection = QStringLiteral("FILTRPK");

} // namespace

TfrmFiltryPK::TfrmFiltryPK(const OrderFilterInput& shown, const FiscalYearContext& year,
                           UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_year(year), m_messages(messages)
{
    setObjectName(QStringLiteral("frmFiltryPK"));
    setWindowTitle(kCaption);
    m_issued = makeFrame(QStringLiteral("Wyst"));
    m_posted = makeFrame(QStringLiteral("Ksieg"));
    // Builds one group box per frame: "Wszystkie" on top, the two labelled dates on the left and
    // the month and year buttons beside them.
    const auto group = [](const QString& title, const Frame& f) {
        auto* box = new QGroupBox(title);
        auto* form = new QFormLayout;
        form->addRow(FieldLabel(QStringLiteral("&Od [ >= ]:"), f.from), f.from);
        form->addRow(FieldLabel(QStringLiteral("&Do [ <= ]:"), f.to), f.to);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(f.month);
        buttons->addWidget(f.year);
        auto* row = new QHBoxLayout;
        row->addLayout(form);
        row->addLayout(buttons);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(f.all);
        layout->addLayout(row);
        return box;
    };
    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie ustawień filtru"));
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmFiltryPK::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral("Data wystawienia"), m_issued));
    layout->addWidget(group(QStringLiteral("Data księgowania"), m_posted));
    layout->addLayout(buttons.row);

    // follow() is called directly because setChecked emits toggled only when the state changes, so
    // an unchanged box would otherwise leave the dates' enabled state unchecked against it.
    const auto show = [](const Frame& f, bool all, const QDate& from, const QDate& to) {
        f.all->setChecked(all);
        f.from->setDate(from);
        f.to->setDate(to);
        follow(f);
    };
    show(m_issued, shown.allIssued, shown.issuedFrom, shown.issuedTo);
    show(m_posted, shown.allPosted, shown.postedFrom, shown.postedTo);
    PrepareDataEntryDialog(this);
}

// The lambdas capture the Frame by value, which copies only its widget pointers, so they stay
// valid after the Frame returned here is stored in m_issued or m_posted.
TfrmFiltryPK::Frame TfrmFiltryPK::makeFrame(const QString& suffix)
{
    Frame f;
    f.all = new QCheckBox(QStringLiteral("Wszystkie"));
    f.all->setObjectName(QStringLiteral("cbxWszystkie") + suffix);
    f.from = new DateField(QStringLiteral("detOd") + suffix);
    f.to = new DateField(QStringLiteral("detDo") + suffix);
    f.month = new QPushButton(QStringLiteral("Obecny miesiąc"));
    f.month->setObjectName(QStringLiteral("btnMiesiac") + suffix);
    f.year = new QPushButton(QStringLiteral("Obecny rok"));
    f.year->setObjectName(QStringLiteral("btnRok") + suffix);
    connect(f.all, &QCheckBox::toggled, this, [f] { follow(f); });
    // today is read when the button is clicked, so a test that replaces it fixes the month that
    // gets filled in.
    connect(f.month, &QPushButton::clicked, this, [this, f] { fill(f, MonthBounds(today())); });
    // Uses the fiscal-year bounds copied into m_year at construction, not the calendar year.
    connect(f.year, &QPushButton::clicked, this, [this, f] {
        fill(f, DateRange{m_year.StartDate, m_year.EndDate});
    });
    return f;
}

// The dates count only without "Wszystkie".
void TfrmFiltryPK::follow(const Frame& f)
{
    f.from->setEnabled(!f.all->isChecked());
    f.to->setEnabled(!f.all->isChecked());
}

// Clearing "Wszystkie" makes the filled dates count; if the box was checked, its toggled signal
// runs follow() and enables the dates.
void TfrmFiltryPK::fill(const Frame& f, const DateRange& range)
{
    f.all->setChecked(false);
    f.from->setDate(range.first);
    f.to->setDate(range.last);
}

OrderFilterInput TfrmFiltryPK::input() const
{
    OrderFilterInput in;
    in.allIssued = m_issued.all->isChecked();
    in.issuedFrom = m_issued.from->date();
    in.issuedTo = m_issued.to->date();
    in.allPosted = m_posted.all->isChecked();
    in.postedFrom = m_posted.from->date();
    in.postedTo = m_posted.to->date();
    return in;
}

void TfrmFiltryPK::confirm()
{
    // CheckOrderFilter returns an empty optional when the filter is acceptable; otherwise it names
    // the message and the field at fault.
    const std::optional<OrderFilterRefusal> refusal = CheckOrderFilter(input());
    if (!refusal) {
        QDialog::accept();
        return;
    }
    m_messages.error(refusal->message);
    switch (refusal->field) {
    case OrderFilterField::IssuedFrom:
        m_issued.from->setFocus();
        break;
    case OrderFilterField::IssuedTo:
        m_issued.to->setFocus();
        break;
    case OrderFilterField::PostedFrom:
        m_posted.from->setFocus();
        break;
    case OrderFilterField::PostedTo:
    // A refusal that names no field still needs a focus target, and it gets the last date of the
    // dialog.
    case OrderFilterField::None:
        m_posted.to->setFocus();
        break;
    }
}

OrderFilterInput LoadOrderFilter(QSettings& file)
{
    file.beginGroup(kSection);
    // A missing key gives an empty string, which parses to an invalid QDate.
    const auto date = [&file](const char* key) {
        return QDate::fromString(file.value(QLatin1String(key)).toString(), Qt::ISODate);
    };
    OrderFilterInput in;
    // A missing flag defaults to true, so a first run with no stored filter shows every issue
    // date.
    in.allIssued = file.value(QStringLiteral("WszystkieWyst"), true).toBool();
    in.issuedFrom = date("OdWyst");
    in.issuedTo = date("DoWyst");
    in.allPosted = file.value(QStringLiteral("WszystkieKsieg"), true).toBool();
    in.postedFrom = date("OdKsieg");
    in.postedTo = date("DoKsieg");
    file.endGroup();
    // A filter spoilt in the file shows every order rather than none.
    if (CheckOrderFilter(in))
        return {};
    return in;
}

void SaveOrderFilter(QSettings& file, const OrderFilterInput& in)
{
    file.beginGroup(kSection);
    const auto date = [&file](const char* key, const QDate& d) {
        // An invalid QDate is written as an empty string, which LoadOrderFilter reads back as an
        // invalid date again.
        file.setValue(QLatin1String(key), d.toString(Qt::ISODate));
    };
    file.setValue(QStringLiteral("WszystkieWyst"), in.allIssued);
    date("OdWyst", in.issuedFrom);
    date("DoWyst", in.issuedTo);
    file.setValue(QStringLiteral("WszystkieKsieg"), in.allPosted);
    date("OdKsieg", in.postedFrom);
    date("DoKsieg", in.postedTo);
    file.endGroup();
}

} // namespace vorn
