/*
 * Defines the main window's commands as a fixed table and decides which of them may be enabled and
 * run. buildTable fills the table once, in menu order, CommandTable caches it, and FindCommand
 * looks entries up by id. RuleAllows turns each entry's EnableRule into a test on the
 * CommandContext the window gathers. CommandDispatcher holds the handlers that features bind under
 * command ids. enabled combines binding, rule and, for rightInRule entries, the firm right; run
 * repeats that test, then checks any non-zero right with messages before calling the handler.
 */
#include "shell/Commands.h"

#include "common/Messages.h"
#include "common/OperationRights.h"
#include "shell/SessionState.h"
#include "shell/UserAndFirm.h"

namespace vorn {

// Both an empty label and kNoneLabel mean no year; any other label counts as chosen.
bool CommandContext::yearChosen() const
{
    return !yearLabel.isEmpty() && yearLabel != kNoneLabel;
}

// True only when a year is chosen, the asset browser is the active child, it is not minimized and
// it lists at least one asset. Minimizing the browser therefore disables every asset command.
bool CommandContext::assetContext() const
{
    return yearChosen() && active == ActiveWindow::AssetBrowser && !activeMinimized &&
           assetCount > 0;
}

// Unlike assetContext, this needs no chosen year: only an active, non-minimized events browser
// that lists at least one event.
bool CommandContext::eventsContext() const
{
    return active == ActiveWindow::EventsBrowser && !activeMinimized && eventCount > 0;
}

// Maps an entry's rule to a test on the context. The asset and events branches exclude each other,
// because assetContext needs the asset browser to be the active window and eventsContext needs the
// events browser to be.
bool RuleAllows(EnableRule rule, const CommandContext& c)
{
    switch (rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::YearChosen:
        return c.yearChosen();
    case EnableRule::AssetContext:
        return c.assetContext();
    case EnableRule::SingleAssetContext:
        return c.singleAssetContext();
    // Only existence and activity count here, so a minimized browser or a session without a chosen
    // year still passes, unlike AssetContext.
    case EnableRule::AssetBrowserActive:
        return c.assetBrowserExists && c.active == ActiveWindow::AssetBrowser;
    case EnableRule::AcceptanceDocument:
        // An acceptance document belongs to one asset, or to an acceptance event that
        // carries its document number.
        if (c.assetContext())
            return c.markedCount == 0;
        // An asset browser with marked assets already returned false above. In the events browser,
        // the current event must have type 1 and a non-zero currentEventLong4, and the marked
        // count plays no part.
        return c.eventsContext() && c.currentEventType == 1 && c.currentEventLong4 != 0;
    case EnableRule::LiquidationDocument:
        // Same split as the acceptance document: one unmarked asset in the asset context, or an
        // events browser whose current event has type 8.
        if (c.assetContext())
            return c.markedCount == 0;
        return c.eventsContext() && c.currentEventType == 8;
    // Any event in a non-minimized events browser qualifies, whatever its type.
    case EnableRule::HandOverProtocol:
        return c.eventsContext();
    }
    // Reached only for a value outside the enumerators, which is then treated as disabled.
    return false;
}

namespace {

// Top-level menu names; the same strings serve as tool-bar tab names where an item sets its tab.
const QString kEvents = QStringLiteral("Wydarzenia");
const QString kFiles = QStringLiteral("Kartoteki");
const QString kReports = QStringLiteral("Zestawienia");
const QString kUser = QStringLiteral("Użytkownik");
const QString kAdmin = QStringLiteral("Administrator");
// Item texts for the book and tax variants that bookAndTax adds.
const QString kBook = QStringLiteral("Amortyzacja księgowa");
const QString kTax = QStringLiteral("Amortyzacja podatkowa");

// Fills the common fields. rightInRule, hidden and shortcut keep their defaults (false, false,
// empty), and callers set them on the returned copy before appending it.
CommandDef item(QString id, QString path, QString text, QString hint, QString tab, int right,
                EnableRule rule)
{
    CommandDef d;
    d.id = std::move(id);
    d.menuPath = std::move(path);
    d.text = std::move(text);
    d.hint = std::move(hint);
    d.tab = std::move(tab);
    d.right = right;
    d.rule = rule;
    return d;
}

// A report with a book and a tax variant: two items under one sub-menu.
void bookAndTax(QList<CommandDef>& t, const QString& id, const QString& path, EnableRule rule,
                int right = 0)
{
    // Ids get the suffixes B and P, so id "ewidencja" yields "ewidencjaB" and "ewidencjaP". Both
    // share the sub-menu path and have no hint or tab, hence no tool-bar button.
    t << item(id + QStringLiteral("B"), path, kBook, {}, {}, right, rule)
      << item(id + QStringLiteral("P"), path, kTax, {}, {}, right, rule);
}

// Items are appended in menu order, so entries with the same menuPath appear in the order they are
// added here. Entries with a non-empty tab also get a button on that tool-bar page.
QList<CommandDef> buildTable()
{
    using R = EnableRule;
    QList<CommandDef> t;

    // The first five items and the place change work in the asset context with marked assets
    // allowed. Value change, the two acn items, liquidation and sale need one unmarked asset. The
    // two acn items have right 0, so no right is checked when they run.
    t << item(QStringLiteral("przyjecie"), kEvents,
              QStringLiteral("&Przyjęcie środka trwałego do programu"),
              QStringLiteral("Przyjęcie środka do programu"), kEvents, OperationRight::Acceptance,
              R::AssetContext)
      << item(QStringLiteral("planWyznaczenie"), kEvents,
              QStringLiteral("&Wyznaczenie planu amortyazcji"),
              QStringLiteral("Wyznaczenie planu amortyzacji"), kEvents, OperationRight::Plan,
              R::AssetContext)
      << item(QStringLiteral("planKorekta"), kEvents, QStringLiteral("&Korekta planu amortyazcji"),
              QStringLiteral("Korekta planu amortyzacji"), kEvents, OperationRight::PlanCorrection,
              R::AssetContext)
      << item(QStringLiteral("umorzenie"), kEvents, QStringLiteral("&Umorzenie miesięczne"),
              QStringLiteral("Umorzenie miesięczne"), kEvents, OperationRight::WriteOff,
              R::AssetContext)
      << item(QStringLiteral("aktualizacja"), kEvents, QStringLiteral("&Aktualizacja wartości"),
              QStringLiteral("Aktualizacja wartości"), kEvents, OperationRight::Revaluation,
              R::AssetContext)
      << item(QStringLiteral("zmianaWartosci"), kEvents,
              QStringLiteral("&Zmiana wartości początkowej"),
              QStringLiteral("Zmiana wartości początkowej"), kEvents, OperationRight::ValueChange,
              R::SingleAssetContext)
      << item(QStringLiteral("acnOdpisAkt"), kEvents, QStringLiteral("Odpis aktualizujący"),
              QStringLiteral("Odpis aktualizujący"), kEvents, 0, R::SingleAssetContext)
      << item(QStringLiteral("acnStornoOdp"), kEvents, QStringLiteral("Storno odpisu"),
              QStringLiteral("Storno odpisu"), kEvents, 0, R::SingleAssetContext)
      << item(QStringLiteral("likwidacja"), kEvents, QStringLiteral("&Likwidacja środka"),
              QStringLiteral("Likwidacja środka"), kEvents, OperationRight::Liquidation,
              R::SingleAssetContext)
      << item(QStringLiteral("sprzedaz"), kEvents, QStringLiteral("&Sprzedaż środka"),
              QStringLiteral("Sprzedaż środka"), kEvents, OperationRight::Sale,
              R::SingleAssetContext)
      << item(QStringLiteral("zmianaMiejsca"), kEvents,
              QStringLiteral("Zmiana &miejsca użytkowania"),
              QStringLiteral("Zmiana miejsca użytkowania"), kEvents, OperationRight::PlaceChange,
              R::AssetContext);

    t << item(QStringLiteral("srodkiTrwale"), kFiles, QStringLiteral("Środki trwałe"),
              QStringLiteral("Kartoteka środków trwałych"), kFiles, 0, R::YearChosen)
      << item(QStringLiteral("kst"), kFiles, QStringLiteral("KŚT"),
              QStringLiteral("Klasyfikacja środków trwałych (KŚT)"), kFiles, 0, R::Always)
      << item(QStringLiteral("tabeleAktualizacji"), kFiles, QStringLiteral("Tabele aktualizacji"),
              QStringLiteral("Tabele aktualizacji"), kFiles, 0, R::Always)
      << item(QStringLiteral("wydarzenia"), kFiles, QStringLiteral("Wydarzenia"),
              QStringLiteral("Wydarzenia"), kFiles, 0, R::YearChosen)
      << item(QStringLiteral("polecenia"), kFiles, QStringLiteral("Polecenia księgowania"),
              QStringLiteral("Polecenia księgowania"), kFiles, 0, R::Always);
    // Here right 73 also gates enabling: rightInRule makes enabled consult the user's firm right,
    // so the item is disabled while the right is missing instead of only failing when run.
    CommandDef templates =
        item(QStringLiteral("wzorce"), kFiles, QStringLiteral("Wzorce księgowań"),
             QStringLiteral("Wzorce księgowań"), kFiles, 73, R::Always);
    templates.rightInRule = true;
    t << templates;

    // Prefixes a report sub-menu with the reports menu; for example, sub("&Lista środków
    // trwałych") gives "Zestawienia|&Lista środków trwałych".
    const auto sub = [](const QString& name) { return kReports + QLatin1Char('|') + name; };
    // Only this card pair carries kReportsRight; the later bookAndTax calls leave the right at its
    // default of 0.
    bookAndTax(t, QStringLiteral("kartaSrodka"), sub(QStringLiteral("&Karta środka trwałego")),
               R::AssetContext, kReportsRight);
    // For kind "Roczny" this adds planRocznyB, planRocznyP, planRocznyBW and planRocznyPW under
    // "Zestawienia|&Plan amortyzacji|Roczny". "Globalny" is handled the same way, giving four
    // items per kind.
    for (const QString& kind : {QStringLiteral("Roczny"), QStringLiteral("Globalny")}) {
        const QString path = sub(QStringLiteral("&Plan amortyzacji|") + kind);
        const QString id = QStringLiteral("plan") + kind;
        bookAndTax(t, id, path, R::AssetContext);
        t << item(id + QStringLiteral("BW"), path, QStringLiteral("Amortyzacja księgowa wykonana"),
                  {}, {}, 0, R::AssetContext)
          << item(id + QStringLiteral("PW"), path, QStringLiteral("Amortyzacja podatkowa wykonana"),
                  {}, {}, 0, R::AssetContext);
    }
    t << item(QStringLiteral("historia"), kReports, QStringLiteral("&Historia środka trwałego"), {},
              {}, 0, R::AssetContext);
    bookAndTax(t, QStringLiteral("ewidencja"), sub(QStringLiteral("Ewidencja środków &trwałych")),
               R::AssetContext);
    bookAndTax(t, QStringLiteral("ewidencjaFin"),
               sub(QStringLiteral("Ewidencja &finansowa majątku trwałego")), R::AssetContext);
    bookAndTax(t, QStringLiteral("ewidencjaKpir"),
               sub(QStringLiteral("Ewidencja dla podatkowej księgi przychodów i &rozchodów")),
               R::AssetContext);
    bookAndTax(t, QStringLiteral("lista"), sub(QStringLiteral("&Lista środków trwałych")),
               R::AssetContext);
    // The two write-off reports built with sub share one sub-menu path, so they appear together
    // under it.
    t << item(QStringLiteral("ewidencjaOper"), kReports,
              QStringLiteral("Ewidencja &operacyjna środka trwałego"), {}, {}, 0, R::AssetContext)
      << item(QStringLiteral("spis"), kReports, QStringLiteral("&Spis inwentaryzacyjny"), {}, {}, 0,
              R::AssetContext)
      << item(QStringLiteral("umorzenieDokonane"), sub(QStringLiteral("&Umorzenie za okres")),
              QStringLiteral("Umorzenia &dokonane"), {}, {}, 0, R::AssetContext)
      << item(QStringLiteral("umorzeniePlanowane"), sub(QStringLiteral("&Umorzenie za okres")),
              QStringLiteral("Umorzenia &planowane"), {}, {}, 0, R::AssetContext);
    // These two change summaries are always enabled, needing neither a chosen year nor an asset
    // browser.
    bookAndTax(t, QStringLiteral("zmianyUmorzenia"),
               sub(QStringLiteral("Zestawienie zmian umorz&enia")), R::Always);
    bookAndTax(t, QStringLiteral("zmianyWartosci"),
               sub(QStringLiteral("Zestawienie zmian wartoś&ci")), R::Always);
    // The three documents use their own rules in RuleAllows. The JPK export has a hint but an
    // empty tab, so it gets no tool-bar button; its kReportsRight is checked only when it runs.
    t << item(QStringLiteral("dowodPrzyjecia"), kReports, QStringLiteral("Dowód przy&jęcia"),
              QStringLiteral("Dowód przyjęcia"), kReports, 0, R::AcceptanceDocument)
      << item(QStringLiteral("protokol"), kReports, QStringLiteral("Protokół &zdawczo-odbiorczy"),
              QStringLiteral("Protokół zdawczo-odbiorczy"), kReports, 0, R::HandOverProtocol)
      << item(QStringLiteral("dowodLikwidacji"), kReports,
              QStringLiteral("Dowód lik&widacji środka trwałego"),
              QStringLiteral("Dowód likwidacji środka trwałego"), kReports, 0,
              R::LiquidationDocument)
      << item(QStringLiteral("jpkStKr"), kReports, QStringLiteral("Eksport JPK_ST_KR"),
              QStringLiteral("Eksport JPK_ST_KR"), {}, kReportsRight, R::YearChosen);

    // User menu sub-menus, for example "Użytkownik|&Zmiana".
    const QString change = kUser + QStringLiteral("|&Zmiana");
    const QString tools = kUser + QStringLiteral("|&Narzędzia");
    t << item(QStringLiteral("zmianaFirmy"), change, QStringLiteral("&Firmy"),
              QStringLiteral("Zmiana firmy"), kUser, 0, R::Always)
      << item(QStringLiteral("zmianaRoku"), change, QStringLiteral("&Roku"),
              QStringLiteral("Zmiana roku"), kUser, 0, R::Always)
      << item(QStringLiteral("kalkulator"), tools, QStringLiteral("Kalkulator"),
              QStringLiteral("Uruchom kalkulator"), kUser, 0, R::Always)
      << item(QStringLiteral("kalendarz"), tools, QStringLiteral("Ka&lendarz"),
              QStringLiteral("Uruchom kalendarz"), kUser, 0, R::Always)
      << item(QStringLiteral("notes"), tools, QStringLiteral("&Notes"), QStringLiteral("Notes"),
              kUser, 0, R::Always)
      << item(QStringLiteral("drukarka"), tools, QStringLiteral("Drukarka"),
              QStringLiteral("Ustawienia drukarek"), kUser, 0, R::Always);
    // Kept in the table but flagged hidden.
    CommandDef options =
        item(QStringLiteral("opcje"), kUser, QStringLiteral("&Opcje"), {}, {}, 0, R::Always);
    options.hidden = true;
    t << options
      << item(QStringLiteral("wejdzJako"), kUser, QStringLiteral("&Wejdź jako ..."),
              QStringLiteral("Wejdź jako"), kUser, 0, R::Always);

    // Nested paths for the checking sub-menus, three levels deep, for example
    // "Administrator|&Kontrola poprawności|&Planów amortyzacji".
    const QString checks = kAdmin + QStringLiteral("|&Kontrola poprawności");
    const QString plans = checks + QStringLiteral("|&Planów amortyzacji");
    const QString amounts = checks + QStringLiteral("|&Kwot odpisów");
    const QString accumulated = checks + QStringLiteral("|Wartości umorzenia");
    const QString marked = QStringLiteral("Dla &zaznaczonych środków trwałych");
    const QString all = QStringLiteral("Dla &wszystkich środków trwałych");
    // The plan and amount checks need the asset browser to be the active window. The
    // accumulated-value checks are always enabled, and their all item is listed before the marked
    // one, the reverse of the other two pairs.
    t << item(QStringLiteral("admFirmy"), kAdmin, QStringLiteral("&Firmy"),
              QStringLiteral("Konfiguracja firm"), kAdmin, 0, R::Always)
      << item(QStringLiteral("admUzytkownicy"), kAdmin, QStringLiteral("&Użytkownicy"),
              QStringLiteral("Konfiguracja użytkowników"), kAdmin, 0, R::Always)
      << item(QStringLiteral("admArchiwizacja"), kAdmin, QStringLiteral("&Archiwizacja"),
              QStringLiteral("Archiwizacja"), kAdmin, 0, R::Always)
      << item(QStringLiteral("admEksport"), kAdmin, QStringLiteral("&Eksport do VORN-FK"),
              QStringLiteral("Eksport do programu VORN FK"), kAdmin, 0, R::Always)
      << item(QStringLiteral("admNaprawa"), kAdmin, QStringLiteral("&Naprawa baz danych"),
              QStringLiteral("Naprawa baz danych"), kAdmin, 0, R::Always)
      << item(QStringLiteral("kontrolaKluczy"), checks, QStringLiteral("&Kluczy głównych"), {}, {},
              0, R::Always)
      << item(QStringLiteral("kontrolaPlanowZazn"), plans, marked, {}, {}, 0, R::AssetBrowserActive)
      << item(QStringLiteral("kontrolaPlanowWsz"), plans, all, {}, {}, 0, R::AssetBrowserActive)
      << item(QStringLiteral("kontrolaKwotZazn"), amounts, marked, {}, {}, 0, R::AssetBrowserActive)
      << item(QStringLiteral("kontrolaKwotWsz"), amounts, all, {}, {}, 0, R::AssetBrowserActive)
      << item(QStringLiteral("kontrolaUmorzWsz"), accumulated, all, {}, {}, 0, R::Always)
      << item(QStringLiteral("kontrolaUmorzZazn"), accumulated, marked, {}, {}, 0, R::Always)
      << item(QStringLiteral("wyborKst"), kAdmin, QStringLiteral("&Wybór tabeli KŚT"),
              QStringLiteral("Wybór tabeli KŚT"), kAdmin, 0, R::Always);
    // Both need a chosen year and, through rightInRule, rights 51 and 72 respectively before they
    // are enabled.
    CommandDef parameters =
        item(QStringLiteral("parametry"), kAdmin, QStringLiteral("&Parametry programu"),
             QStringLiteral("Parametry programu"), kAdmin, 51, R::YearChosen);
    parameters.rightInRule = true;
    CommandDef closing =
        item(QStringLiteral("zamkniecie"), kAdmin, QStringLiteral("&Zamknięcie miesiąca"),
             QStringLiteral("Zamknięcie miesiąca"), kAdmin, 72, R::YearChosen);
    closing.rightInRule = true;
    t << parameters << closing;

    const QString windows = QStringLiteral("Okna");
    // Window commands carry their keyboard shortcuts as text in the definition.
    CommandDef cascade =
        item(QStringLiteral("kaskada"), windows, QStringLiteral("&Kaskada"), {}, {}, 0, R::Always);
    cascade.shortcut = QStringLiteral("Shift+F5");
    CommandDef tile = item(QStringLiteral("sasiadujaco"), windows, QStringLiteral("&Sąsiadująco"),
                           {}, {}, 0, R::Always);
    tile.shortcut = QStringLiteral("Shift+F4");
    t << cascade << tile
      << item(QStringLiteral("zamknijOkna"), windows, QStringLiteral("&Zamknij okna"), {}, {}, 0,
              R::Always);

    const QString help = QStringLiteral("Pomoc");
    // Help contents is bound to F1, and its hint names the key; with an empty tab it has no
    // tool-bar button.
    CommandDef contents = item(QStringLiteral("pomocZawartosc"), help, QStringLiteral("&Zawartość"),
                               QStringLiteral("Pomoc (F1)"), {}, 0, R::Always);
    contents.shortcut = QStringLiteral("F1");
    // The closing item uses the path "=" rather than one of the menu names above.
    t << contents
      << item(QStringLiteral("pomocSzukaj"), help, QStringLiteral("&Szukaj ..."), {}, {}, 0,
              R::Always)
      << item(QStringLiteral("oProgramie"), help, QStringLiteral("&O programie ..."), {}, {}, 0,
              R::Always)
      << item(QStringLiteral("koniec"), QStringLiteral("="), QStringLiteral("Koniec"),
              QStringLiteral("Koniec programu"), {}, 0, R::Always);
    return t;
}

} // namespace

// A function-local static is built on the first call, with initialization made thread-safe by the
// language, and is shared by reference afterwards without being rebuilt.
const QList<CommandDef>& CommandTable()
{
    static const QList<CommandDef> table = buildTable();
    return table;
}

// Linear scan in menu order. The first entry with the id wins and is returned as a copy; an
// unknown id gives nullopt.
std::optional<CommandDef> FindCommand(const QString& id)
{
    for (const CommandDef& d : CommandTable())
        if (d.id == id)
            return d;
    return std::nullopt;
}

// Keeps one entry per id: binding again replaces the earlier handler in place rather than
// appending a second entry.
void CommandDispatcher::bind(const QString& id, Handler handler)
{
    for (auto& entry : m_handlers)
        if (entry.first == id) {
            entry.second = std::move(handler);
            return;
        }
    m_handlers.append({id, std::move(handler)});
}

// An entry whose std::function is empty counts as unbound, so binding an empty handler disables
// the command. The returned pointer refers into m_handlers and must not be kept across a later
// bind, which may grow the list.
const CommandDispatcher::Handler* CommandDispatcher::handler(const QString& id) const
{
    for (const auto& entry : m_handlers)
        if (entry.first == id && entry.second)
            return &entry.second;
    return nullptr;
}

bool CommandDispatcher::isBound(const QString& id) const
{
    return handler(id) != nullptr;
}

// Unbound commands stay disabled whatever their rule. With rightInRule false the right is not
// looked at here, and run checks it instead.
bool CommandDispatcher::enabled(const CommandDef& command, const CommandContext& context,
                                const TV2User& user) const
{
    if (!isBound(command.id) || !RuleAllows(command.rule, context))
        return false;
    return !command.rightInRule || user.HasFirmRight(command.right);
}

// Rechecks enabled so a command cannot run in a context its rule forbids, even when the menu state
// was computed earlier.
bool CommandDispatcher::run(const QString& id, const CommandContext& context, const TV2User& user,
                            UserMessages& messages) const
{
    const std::optional<CommandDef> command = FindCommand(id);
    if (!command || !enabled(*command, context, user))
        return false;
    // Every non-zero right is checked here, with messages for reporting, so rightInRule commands
    // are checked a second time. The handler dereferenced next is non-null because enabled
    // required isBound.
    if (command->right != 0 && !user.HasFirmRight(command->right, &messages))
        return false;
    (*handler(id))();
    return true;
}

} // namespace vorn
