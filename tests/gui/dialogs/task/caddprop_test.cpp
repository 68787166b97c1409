// The task property sheet driven through its controls, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "base/values/globaloptions.h"
#include "base/values/taskrecord.h"
#include "gui/dialogs/options/ccfgpro.h"
#include "gui/dialogs/options/ccfgsch.h"
#include "gui/dialogs/task/caddprop.h"
#include "gui/dialogs/task/caddurl.h"
#include "gui/dialogs/task/cconnpage.h"
#include "gui/dialogs/task/cdlgimport.h"
#include "gui/dialogs/task/cidpage.h"
#include "gui/dialogs/task/cmirrorspage.h"
#include "gui/dialogs/task/cmiscpage.h"
#include "gui/dialogs/task/cproxyspage.h"
#include "gui/widgets/helppopup.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/speedlimitgroup.h"
#include "tests/base/fakes/fakes.h"
#include "tests/gui/dialogs/scriptedfiles.h"
#include "tests/gui/realinput.h"

namespace dromo {
namespace {

enum Tab { kUrl, kIdentity, kConnection, kException, kProxy, kProtocol, kSchedule, kMisc };

struct Sheet {
    TaskPageValues values;
    ProxyList proxies;
    CategoryList categories;
    test::FakeMessages messages;
    test::ScriptedFiles files;
    std::unique_ptr<CAddProp> sheet;

    explicit Sheet(TaskPageValues v, bool withCategories = false, CAddProp::FirstPage first = CAddProp::kUrlPage)
        : values(std::move(v))
    {
        Open(withCategories, first);
    }
    void Open(bool withCategories = false, CAddProp::FirstPage first = CAddProp::kUrlPage)
    {
        sheet = std::make_unique<CAddProp>("Add URL", nullptr, first, values, proxies,
                                           withCategories ? &categories : nullptr, messages, files);
        EXPECT_TRUE(test::ShowActive(*sheet));
    }
    bool Ok()
    {
        sheet->accept();
        return sheet->result() == QDialog::Accepted;
    }
    // A person clicks the field and types over what it holds.
    void Type(QWidget* field, const QString& text)
    {
        QWidget* focus = test::TypeOver(field, text);
        EXPECT_EQ(focus, field) << "the click gives the field the focus";
    }
};

TaskPageValues NewTask(const std::string& url = "http://h.example/pub/setup.zip")
{
    GlobalOptions o;
    o.saveTo = "/dl/";
    return TaskPageValues::FromOptions(o, url);
}

TEST(CAddProp, TabsInOrderAndTheUrlPageFirst)
{
    Sheet s(NewTask());
    QStringList tabs;
    for (int i = 0; i < s.sheet->Tabs()->count(); ++i) {
        tabs << s.sheet->Tabs()->tabText(i);
    }
    EXPECT_EQ(tabs,
              (QStringList{"URL", "Identity", "Connection", "Exception", "Proxy", "Protocol", "Schedule", "Misc"}));
    EXPECT_EQ(s.sheet->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(s.sheet->UrlPage()->Opened());
    EXPECT_FALSE(s.sheet->MiscPage()->Opened());

    Sheet import(NewTask(""), false, CAddProp::kFilePage);
    EXPECT_EQ(import.sheet->Tabs()->tabText(0), "File");
    EXPECT_EQ(import.sheet->UrlPage(), nullptr);
}

// A task from a Metalink file shows its mirrors, most wanted first, on a
// last tab of their own; a login in a mirror's URL stays out of sight, and
// a task without mirrors has no such tab.
TEST(CAddProp, TaskPropertiesListAMetalinkTasksMirrors)
{
    TaskRecord r;
    r.protocol = kProtocolHttps;
    r.host = "a.example";
    r.port = 443;
    r.remotePath = "/f.iso";
    r.saveAs = "/dl/f.iso";
    r.mirrors = "1:de:https://a.example/f.iso 3::ftp://user:secret@b.example/f.iso 999999:fr:http://c.example/f.iso";
    GlobalOptions o;
    Sheet s(TaskPageValues::FromRecord(r, o));
    QTabWidget* tabs = s.sheet->Tabs();
    ASSERT_EQ(tabs->tabText(tabs->count() - 1), "Mirrors");
    ASSERT_NE(s.sheet->MirrorsPage(), nullptr);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->count() - 1).center());
    ASSERT_EQ(tabs->currentWidget(), s.sheet->MirrorsPage());
    QTreeWidget* list = s.sheet->MirrorsPage()->List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const QStringList expected[] = {{"1", "DE", "https://a.example/f.iso"},
                                    {"3", "", "ftp://b.example/f.iso"},
                                    {"–", "FR", "http://c.example/f.iso"}};
    for (int row = 0; row < 3; ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        EXPECT_EQ((QStringList{item->text(0), item->text(1), item->text(2)}), expected[row]) << row;
        EXPECT_FALSE(item->flags().testFlag(Qt::ItemIsEditable));
    }
    EXPECT_TRUE(s.Ok());
    EXPECT_EQ(s.values.mirrors, r.mirrors) << "the sheet changes no mirror";

    Sheet plain(NewTask());
    EXPECT_EQ(plain.sheet->MirrorsPage(), nullptr);
    EXPECT_NE(plain.sheet->Tabs()->tabText(plain.sheet->Tabs()->count() - 1), "Mirrors");
}

TEST(CAddProp, SaveAsFollowsTheUrlAndTheCategories)
{
    Sheet plain(NewTask());
    EXPECT_EQ(plain.sheet->UrlPage()->SaveAsEdit()->text(), "/dl/setup.zip");

    TaskPageValues v = NewTask();
    Sheet zip(v, true);
    zip.categories = {{"Archives", "ZIP", "/zips/"}};
    zip.Open(true);
    CAddURL* page = zip.sheet->UrlPage();
    EXPECT_EQ(page->SaveAsEdit()->text(), "/zips/setup.zip");
    zip.Type(page->UrlEdit(), "http://h.example/notes.txt");
    EXPECT_EQ(page->SaveAsEdit()->text(), "/zips/notes.txt") << "the category folder stays in force";
    zip.Type(page->UrlEdit(), "http://h.example/get?x=1");
    EXPECT_EQ(page->SaveAsEdit()->text(), "/zips/get") << "the query is no part of the name";
    zip.Type(page->UrlEdit(), "http://h.example/pack.zip?x=1");
    EXPECT_EQ(page->SaveAsEdit()->text(), "/zips/pack.zip");

    // A "Save as" that names a file is kept on showing.
    TaskPageValues named = NewTask();
    named.saveAs = "/elsewhere/mine.zip";
    Sheet keep(named);
    EXPECT_EQ(keep.sheet->UrlPage()->SaveAsEdit()->text(), "/elsewhere/mine.zip");
}

TEST(CAddProp, PagesRefuseToBeLeftWithoutAMessage)
{
    Sheet s(NewTask(""));
    EXPECT_FALSE(s.sheet->SelectPage(kIdentity)) << "empty URL";
    EXPECT_FALSE(s.Ok());
    s.Type(s.sheet->UrlPage()->UrlEdit(), "http://h.example/a.zip");
    ASSERT_TRUE(s.sheet->SelectPage(kIdentity));

    CIDPage* id = s.sheet->IdentityPage();
    test::ClickMark(id->Enable());
    EXPECT_TRUE(id->User()->isEnabled());
    id->User()->clear();
    EXPECT_FALSE(s.sheet->SelectPage(kConnection)) << "authentication on, no user";
    EXPECT_FALSE(s.Ok());
    id->User()->setText(QString(33, 'u'));
    EXPECT_FALSE(s.sheet->SelectPage(kConnection));
    EXPECT_EQ(s.messages.shown.back(), "Please enter no more than 32 characters.");
    id->User()->setText("me");
    ASSERT_TRUE(s.sheet->SelectPage(kProxy));
    // Proxy on with an empty list.
    s.sheet->ProxyPage()->Enable()->click();
    EXPECT_FALSE(s.sheet->SelectPage(kMisc));
    s.sheet->ProxyPage()->Enable()->click();
    EXPECT_TRUE(s.sheet->SelectPage(kMisc));
    EXPECT_EQ(s.messages.shown.size(), 1u) << "only the length refusal speaks";
}

TEST(CAddProp, NumberFieldsGiveTheRangeMessages)
{
    struct Case {
        Tab tab;
        std::function<NumberField*(CAddProp&)> field;
        const char* text;
        const char* message;
    } cases[] = {
        {kConnection, [](CAddProp& p) { return p.ConnectionPage()->IdleTime(); }, "9",
         "Please enter an integer between 10 and 900."},
        {kConnection, [](CAddProp& p) { return p.ConnectionPage()->IdleTime(); }, "", "Please enter an integer."},
        {kConnection, [](CAddProp& p) { return p.ConnectionPage()->Connections(); }, "0",
         "Please enter an integer between 1 and 16."},
        {kConnection, [](CAddProp& p) { return p.ConnectionPage()->Connections(); }, "17",
         "Please enter an integer between 1 and 16."},
        {kMisc, [](CAddProp& p) { return p.MiscPage()->Refresh(); }, "0", "Please enter an integer between 1 and 50."},
        {kMisc, [](CAddProp& p) { return p.MiscPage()->Refresh(); }, "51", "Please enter an integer between 1 and 50."},
        {kSchedule, [](CAddProp& p) { return p.SchedulePage()->Duration(); }, "1441",
         "Please enter an integer between 1 and 1440."},
    };
    for (const Case& c : cases) {
        Sheet s(NewTask());
        ASSERT_TRUE(s.sheet->SelectPage(c.tab));
        c.field(*s.sheet)->Edit()->setText(c.text);
        EXPECT_FALSE(s.Ok()) << c.text;
        ASSERT_EQ(s.messages.shown.size(), 1u);
        EXPECT_EQ(s.messages.shown[0], c.message);
        EXPECT_EQ(s.sheet->Tabs()->currentIndex(), c.tab);
    }
}

TEST(CAddProp, StartTimeAndRefreshComeBackInTheirStoredForm)
{
    TaskPageValues v = NewTask();
    v.schedule.startAt = "7:5";
    v.refreshTenths = 250 / 100;
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kSchedule));
    EXPECT_EQ(s.sheet->SchedulePage()->StartAt()->text(), "07:05");
    ASSERT_TRUE(s.sheet->SelectPage(kMisc));
    EXPECT_EQ(s.sheet->MiscPage()->Refresh()->Text(), "2");
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.schedule.startAt, "7:5");
    TaskRecord r;
    s.values.ApplyTo(r);
    EXPECT_EQ(r.refresh, 200);

    TaskPageValues noColon = NewTask();
    noColon.schedule.startAt = "soon";
    Sheet t(noColon);
    ASSERT_TRUE(t.sheet->SelectPage(kSchedule));
    EXPECT_EQ(t.sheet->SchedulePage()->StartAt()->text(), "20:00");
    t.sheet->SchedulePage()->StartAt()->setTime(QTime(9, 5));
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(t.values.schedule.startAt, "9:5");
}

TEST(CAddProp, UnlimitedHidesTheSliderWhichStartsAt1024)
{
    TaskPageValues v = NewTask();
    ASSERT_TRUE(v.speed.unlimited);
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kConnection));
    SpeedLimitGroup* speed = s.sheet->ConnectionPage()->Speed();
    EXPECT_TRUE(speed->Unlimited()->isChecked());
    EXPECT_TRUE(speed->Slider()->isHidden());
    test::ClickMark(speed->Unlimited());
    EXPECT_FALSE(speed->Slider()->isHidden());
    EXPECT_EQ(speed->Slider()->value(), 1024);
    EXPECT_EQ(speed->Figure()->text(), "1024");
    ASSERT_EQ(test::Click(speed->Slider()), speed->Slider());
    test::Press(Qt::Key_Home);
    test::Press(Qt::Key_PageUp);
    EXPECT_EQ(speed->Figure()->text(), "51");
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.speed.Stored(), 51);
}

// The limit may be typed too: the slider follows the figure and the figure
// the slider; a number out of 1..10000 keeps the page up with the usual
// message, unless "Unlimited" makes it moot.
TEST(CAddProp, TheSpeedLimitCanBeTypedAndTheSliderFollows)
{
    TaskPageValues v = NewTask();
    v.speed = SpeedFields::FromStored(300);
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kConnection));
    SpeedLimitGroup* speed = s.sheet->ConnectionPage()->Speed();
    s.Type(speed->Figure(), "2500");
    EXPECT_EQ(speed->Slider()->value(), 2500);
    test::Press(Qt::Key_Backspace);
    EXPECT_EQ(speed->Slider()->value(), 250);
    EXPECT_EQ(speed->Figure()->text(), "250") << "the slider does not write over what is typed";
    test::Type("x-");
    EXPECT_EQ(speed->Figure()->text(), "250") << "digits only";
    const std::pair<const char*, const char*> refused[] = {
        {"0", "Please enter an integer between 1 and 10000."},
        {"10001", "Please enter an integer between 1 and 10000."},
        {"", "Please enter an integer."},
    };
    for (auto [typed, message] : refused) {
        s.messages.shown.clear();
        s.Type(speed->Figure(), typed);
        EXPECT_FALSE(s.sheet->SelectPage(kException)) << typed;
        EXPECT_EQ(s.messages.shown, std::vector<std::string>{message}) << typed;
        EXPECT_EQ(QApplication::focusWidget(), speed->Figure()) << "the field gets the focus";
    }
    test::ClickMark(speed->Unlimited());
    EXPECT_TRUE(s.sheet->SelectPage(kException)) << "no limit: nothing to check";
    ASSERT_TRUE(s.sheet->SelectPage(kConnection));
    test::ClickMark(speed->Unlimited());
    s.Type(speed->Figure(), "64");
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.speed.Stored(), 64);
}

// A stored limit beyond the slider's range is kept until the user changes it.
TEST(CAddProp, AStoredLimitBeyondTheSliderStaysUntilChanged)
{
    TaskPageValues v = NewTask();
    v.speed = SpeedFields::FromStored(20000);
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kConnection));
    EXPECT_EQ(s.sheet->ConnectionPage()->Speed()->Figure()->text(), "20000");
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.speed.Stored(), 20000);
    EXPECT_TRUE(s.messages.shown.empty());
}

TEST(CAddProp, ProxyChoiceReadOnlyWhenTheTabWasOpened)
{
    for (bool open : {true, false}) {
        TaskPageValues v = NewTask();
        v.proxyChoice = 3;
        v.useProxy = 1;
        Sheet s(v);
        s.proxies = {{"p1.example", 8080, "", ""}, {"p2.example", 3128, "", ""}};
        s.Open();
        if (open) {
            ASSERT_TRUE(s.sheet->SelectPage(kProxy));
            EXPECT_EQ(s.sheet->ProxyPage()->Choice()->currentText(), "p1.example");
            EXPECT_TRUE(s.sheet->ProxyPage()->Choice()->isEnabled());
        }
        ASSERT_TRUE(s.Ok());
        EXPECT_EQ(s.values.proxyChoice, open ? 0 : 3);
    }
}

TEST(CAddProp, ProtocolAndMiscKeepUnknownTextsUntilChosen)
{
    TaskPageValues v = NewTask();
    v.protocol.httpVersion = "3";
    v.protocol.userAgent = "curl/8.5";
    v.autoSave = "48";
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kProtocol));
    EXPECT_TRUE(s.sheet->ProtocolPage()->Version(1)->isChecked()) << "HTTP/1.1, as the engine speaks it";
    EXPECT_EQ(s.sheet->ProtocolPage()->UserAgent()->currentIndex(), 0);
    ASSERT_TRUE(s.sheet->SelectPage(kMisc));
    EXPECT_EQ(s.sheet->MiscPage()->AutoSave()->currentIndex(), -1);
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.protocol.httpVersion, "3");
    EXPECT_EQ(s.values.protocol.userAgent, "curl/8.5");
    EXPECT_EQ(s.values.autoSave, "48");

    Sheet t(v);
    ASSERT_TRUE(t.sheet->SelectPage(kProtocol));
    t.sheet->ProtocolPage()->Version(2)->click();
    EXPECT_EQ(t.values.protocol.httpVersion, "1.0");
}

TEST(CAddProp, ScheduleEnablingFollowsTheChecks)
{
    TaskPageValues v = NewTask();
    Sheet s(v);
    ASSERT_TRUE(s.sheet->SelectPage(kSchedule));
    CCFGSch* page = s.sheet->SchedulePage();
    EXPECT_FALSE(page->StartAt()->isEnabled());
    EXPECT_FALSE(page->UntilFinished()->isEnabled());
    EXPECT_FALSE(page->Duration()->isEnabled());
    page->Enable()->click();
    EXPECT_TRUE(page->StartAt()->isEnabled());
    EXPECT_FALSE(page->Duration()->isEnabled()) << "until finished is on";
    page->UntilFinished()->click();
    EXPECT_TRUE(page->Duration()->isEnabled());
}

TEST(CAddProp, HelpPopupsOnTheProtocolAndSchedulePages)
{
    // FTP over TLS cannot be active: the help says so after the option's own words.
    const QString kPasvHelp =
        "You check it if you encounter problem to use ftp through some Firewall. FTP over TLS (ftps://, or a server "
        "that offers TLS) is always passive, whatever this says.";
    Sheet s(NewTask());
    ASSERT_TRUE(s.sheet->SelectPage(kProtocol));
    QApplication::processEvents();
    CCfgPro* page = s.sheet->ProtocolPage();
    EXPECT_EQ(page->RequireFtpTls(), nullptr) << "a program-wide option, not a task's";
    QWidget* pasv = page->Pasv();
    const QPoint inside = pasv->mapToGlobal(QPoint(5, pasv->height() / 2));
    EXPECT_EQ(page->HelpAt(inside), kPasvHelp);
    EXPECT_EQ(page->HelpAt(pasv->mapToGlobal(QPoint(0, 0))), "") << "an edge is not inside";
    EXPECT_EQ(page->HelpAt(page->mapToGlobal(QPoint(page->width() - 2, page->height() - 2))), "");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, pasv->height() / 2), inside);
    QApplication::sendEvent(pasv, &event);
    HelpPopup* popup = page->findChild<HelpPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), kPasvHelp);
    EXPECT_LE((popup->pos() - inside).manhattanLength(), 4) << "at the clicked point";
    popup->close();

    ASSERT_TRUE(s.sheet->SelectPage(kSchedule));
    QApplication::processEvents();
    QWidget* picker = s.sheet->SchedulePage()->StartAt();
    EXPECT_EQ(s.sheet->SchedulePage()->HelpAt(picker->mapToGlobal(QPoint(3, 3))),
              "Set the start time for Dromo to run the task.");
}

TEST(CAddProp, ImportFilePageBrowsesForTheFile)
{
    Sheet s(NewTask(""), false, CAddProp::kFilePage);
    CDlgImport* page = s.sheet->FilePage();
    s.files.file = "/srv/partial/big.iso+++";
    page->BrowseButton()->click();
    EXPECT_EQ(page->FileEdit()->text(), "/srv/partial/big.iso+++");
    EXPECT_EQ(s.files.lastFilter, "All Files (*)");
    EXPECT_FALSE(s.Ok()) << "no URL yet";
    page->UrlEdit()->setText("http://h.example/big.iso");
    s.files.file.reset();
    page->BrowseButton()->click();
    EXPECT_EQ(page->FileEdit()->text(), "/srv/partial/big.iso+++") << "Cancel changes nothing";
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.values.url, "http://h.example/big.iso");
    EXPECT_EQ(s.values.saveAs, "/srv/partial/big.iso+++");
}

}  // namespace
}  // namespace dromo
