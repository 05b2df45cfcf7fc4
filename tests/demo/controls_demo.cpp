// The controls together in one window: the command bar with its menus, toolbars
// and status band, a tree and a grid divided by a splitter bar, tabs with a list
// view and the date pickers, and the place of the rich-text box.
#include "platform/ui/CommandBar.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VBTimer.h"
#include "platform/ui/WidgetPrompts.h"
#include "platform/ui/cSplitDDC.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// Draws a 16 by 16 icon: a rounded square in the colour with a darker edge and one white letter in
// the middle.
QPixmap icon(const QColor& colour, const QString& letter)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents; without the fill the corners outside the rounded square
    // could show anything.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The square is inset by one pixel so that its edge, half of which falls outside the
    // rectangle, isn't cut off.
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    // Sized in pixels and not points, so the letter fits the fixed 16 pixels at any screen
    // resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pm;
}

// The constructor builds the images, then the bar, then the panes, and from then on layoutPanes
// places everything by hand inside the area the bar leaves free. It runs again when the window or
// the bar changes size and when a splitter drag ends. Mouse positions go to the splitter helper in
// twips, 15 to the pixel at 96 dpi.
class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setObjectName(QStringLiteral("frmControlsDemo"));
        setWindowTitle(QStringLiteral("Controls"));
        resize(1000, 680);
        // Comes first because the tools, the tree and the small toolbar all take their pictures
        // from this list.
        buildImages();
        buildBar();
        buildPanes();
        // Connected after buildPanes, so the slot finds all the panes in place; the call below
        // does the first layout.
        connect(bar, &CommandBar::Resize, this, [this](int, int, int, int) { layoutPanes(); });
        layoutPanes();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        layoutPanes();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Window pixels become twips: x = 200 is passed as 3000.
        split.SplitterFormMouseMove(e->position().x() * 15, e->position().y() * 15);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The panes are laid out again when the helper returns true, which leaves the splitter's
        // new x for layoutPanes to read.
        if (split.SplitterFormMouseUp(e->position().x() * 15, e->position().y() * 15))
            layoutPanes();
    }
    // Catches the press on the splitter bar, a plain QFrame without mouse code of its own. The
    // drag starts with this window as the form, and the window's own move and release handlers
    // carry it on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == splitter && event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // This position is relative to the splitter, while those in the move and release
            // handlers are relative to the window.
            split.SplitterMouseDown(this, m->position().x() * 15, m->position().y() * 15);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void buildImages()
    {
        images = new ImageList(this, QStringLiteral("imlIcons"));
        // The order matters: pictures are asked for by number, counted from 1, so P is 1, V 2, E
        // 3, F 4, N 5 and R 6. A new entry belongs at the end, or the numbers used in buildBar and
        // buildPanes shift.
        const QList<QPair<QString, QColor>> list = {
            {QStringLiteral("P"), QColor(70, 110, 180)},  {QStringLiteral("V"), QColor(60, 150, 90)},
            {QStringLiteral("E"), QColor(190, 120, 40)},  {QStringLiteral("F"), QColor(130, 80, 160)},
            {QStringLiteral("N"), QColor(130, 80, 160)},  {QStringLiteral("R"), QColor(180, 60, 60)},
        };
        // R is the one picture that also gets a key.
        for (const auto& [letter, colour] : list)
            images->Add(letter == QStringLiteral("R") ? QStringLiteral("_REPORTS") : QString(), icon(colour, letter));
    }

    // Adds a tool to the bar's own collection, where it waits until place puts it in a band. The
    // caption doubles as the tooltip without its access key mark, so "&Find in Table" becomes
    // "Find in Table". Picture 0 means no picture.
    Tool* tool(int id, const char* name, const char* caption, int picture = 0)
    {
        Tool* t = bar->Tools().Add(id, QString::fromLatin1(name));
        t->setCaption(QString::fromLatin1(caption));
        t->setToolTipText(QString::fromLatin1(caption).remove(u'&'));
        if (picture)
            t->setPictureFromList(0, *images, picture);
        return t;
    }

    // Appends tools to a band in the order given, since each goes in at the current count. The
    // band and the tools are looked up by name, so both must have been added before. One tool may
    // be placed in several bands, as mniPrint is in the File menu and the toolbar.
    void place(const char* band, const QStringList& names)
    {
        Band* b = bar->Bands().Item(QString::fromLatin1(band));
        for (const QString& n : names)
            b->Tools().Insert(b->Tools().Count(), bar->Tools().Item(n));
    }

    // Works in stages: all tools first, then the popup bands, then the menu bar, the toolbars and
    // the status band, each filled by place. The layout is calculated once everything is in.
    void buildBar()
    {
        bar = new CommandBar(this, QStringLiteral("acbVlReports"));
        bar->ClearAll();
        // The name mnuFile is used twice, for this menu entry and for the popup band it opens. The
        // link is by name, so the band can be added later.
        tool(1000, "mnuFile", "&File")->setSubBand(QStringLiteral("mnuFile"));
        tool(1010, "mniPrint", "Print...", 1);
        tool(1020, "mniPreview", "Preview", 2)->setShortCut(QStringLiteral("Control+P"));
        bar->Tools().Add(1030, QStringLiteral("mniSeparator"))->setControlType(Tool::ddTTSeparator);
        tool(1050, "mniExport", "Export Report", 3)->setControlType(Tool::ddTTDropDown);
        // The button opens the same kind of popup band as a menu does, here with the two export
        // formats.
        bar->Tools().Item(QStringLiteral("mniExport"))->setSubBand(QStringLiteral("mnuExport"));
        tool(1100, "mniExit", "Exit")->setShortCut(QStringLiteral("Alt+F4"));
        tool(2000, "mnuEdit", "&Edit")->setSubBand(QStringLiteral("mnuEdit"));
        tool(2020, "mniFind", "&Find in Table", 4)->setShortCut(QStringLiteral("Control+F"));
        tool(2030, "mniFindNext", "Find &Next", 5)->setShortCut(QStringLiteral("F3"));
        Tool* text = bar->Tools().Add(2050, QStringLiteral("mniEditText"));
        text->setControlType(Tool::ddTTEdit);
        text->setWidth(1250);
        tool(11000, "mniExportcsv", "Comma separated Values *.csv");
        tool(11040, "mniExportrtf", "Rich Text Format *.rtf");
        Tool* combo = bar->Tools().Add(7000, QStringLiteral("cboDate"));
        combo->setControlType(Tool::ddTTCombobox);
        combo->setWidth(1150);
        // The items go in before the text is set, and "This Month" is one of them.
        for (const char* s : {"All", "Today", "This Week", "This Month", "Other"})
            combo->CBAddItem(QString::fromLatin1(s));
        combo->setText(QStringLiteral("This Month"));
        Tool* from = tool(7010, "lblFromDate", "From");
        from->setControlType(Tool::ddTTLabel);
        // A tool of the form type is a place holder for a real widget: the date picker is made
        // separately and handed over with setCustom. The progress bar in the status band works the
        // same way.
        Tool* holder = bar->Tools().Add(7020, QStringLiteral("objDateFrom"));
        holder->setControlType(Tool::ddTTForm);
        holder->setWidth(1500);
        auto* picker = new DTPicker(this, QStringLiteral("dtpFromDate"));
        picker->setValue(QDate(2010, 9, 1));
        holder->setCustom(picker);
        tool(7050, "mniRefresh", "Refresh", 6);
        // The click handler at the end of buildBar finds this label by name and writes to it.
        Tool* status = bar->Tools().Add(50, QStringLiteral("statusText"));
        status->setControlType(Tool::ddTTLabel);
        status->setCaption(QStringLiteral("Ready"));
        Tool* percent = bar->Tools().Add(51, QStringLiteral("statusPercent"));
        percent->setControlType(Tool::ddTTForm);
        percent->setWidth(2400);
        auto* progress = new ProgressBar(this, QStringLiteral("ProgressBar1"));
        progress->setValue(62.5);
        percent->setCustom(progress);

        // These three names must match the ones given to setSubBand above.
        for (const char* popup : {"mnuFile", "mnuEdit", "mnuExport"})
            bar->Bands().Add(QString::fromLatin1(popup))->setType(Band::ddBTPopup);
        place("mnuFile", {QStringLiteral("mniPrint"), QStringLiteral("mniPreview"), QStringLiteral("mniSeparator"),
                          QStringLiteral("mniExit")});
        place("mnuEdit", {QStringLiteral("mniFind"), QStringLiteral("mniFindNext")});
        place("mnuExport", {QStringLiteral("mniExportcsv"), QStringLiteral("mniExportrtf")});
        Band* menu = bar->Bands().Add(QStringLiteral("mnbVlReports"));
        menu->setType(Band::ddBTMenuBar);
        menu->setCaption(QStringLiteral("VL Reports Menu"));
        place("mnbVlReports", {QStringLiteral("mnuFile"), QStringLiteral("mnuEdit")});
        // No type is set for this band or the date band, so both keep the default, unlike the
        // popups and the menu bar.
        bar->Bands().Add(QStringLiteral("tbrFunctions"))->setCaption(QStringLiteral("Functions"));
        place("tbrFunctions", {QStringLiteral("mniPrint"), QStringLiteral("mniPreview"), QStringLiteral("mniSeparator"),
                               QStringLiteral("mniExport"), QStringLiteral("mniFind"), QStringLiteral("mniFindNext"),
                               QStringLiteral("mniEditText")});
        bar->Bands().Add(QStringLiteral("tbrDate"))->setCaption(QStringLiteral("Date "));
        place("tbrDate", {QStringLiteral("cboDate"), QStringLiteral("lblFromDate"), QStringLiteral("objDateFrom"),
                          QStringLiteral("mniRefresh")});
        Band* statusBand = bar->Bands().Add(QStringLiteral("bandStatus"));
        // Docked at the bottom and without a close button, so it stays put as a status line.
        statusBand->setDockingArea(Band::ddDABottom);
        statusBand->setCloseButton(false);
        place("bandStatus", {QStringLiteral("statusText"), QStringLiteral("statusPercent")});
        // Needed after the last band is filled, so that the sizes take in every tool.
        bar->RecalcLayout();
        // Shows the tool's name and not its caption, for example "Clicked mniPrint".
        connect(bar, &CommandBar::ToolClick, this, [this](Tool* t) {
            bar->Tools().Item(QStringLiteral("statusText"))->setCaption(QStringLiteral("Clicked ") + t->Name());
        });
    }

    void buildPanes()
    {
        tree = new TreeView(this, QStringLiteral("tvwVlReports"));
        tree->setImageList(images);
        // The empty relative puts this node at the top level. The nodes below name their parent by
        // key, so a parent has to be added before its children.
        tree->Nodes().Add(QVariant(), tvwNext, QStringLiteral("ROOT"), QStringLiteral("VL Reports"), 6);
        tree->Nodes().Add(QStringLiteral("ROOT"), tvwChild, QStringLiteral("mnuReports"), QStringLiteral("Reports"), 6);
        for (const char* r : {"Class Scores", "Test Scores", "Student Scores", "Study Guide"})
            tree->Nodes().Add(QStringLiteral("mnuReports"), tvwChild, QString(), QString::fromLatin1(r), 1);
        tree->Nodes().Add(QStringLiteral("ROOT"), tvwChild, QStringLiteral("mnuAnalysis"), QStringLiteral("Analysis"), 4);
        tree->Nodes().Add(QStringLiteral("mnuAnalysis"), tvwChild, QString(), QStringLiteral("P-Value"), 4);
        for (Node* n : tree->Nodes().all())
            n->setExpanded(true);
        // Counted from 1 in the order of adding: the root, Reports, then "Class Scores", which is
        // the one selected.
        tree->setSelectedItem(tree->Nodes().Item(3));

        splitter = new QFrame(this);
        splitter->setObjectName(QStringLiteral("picSplitter"));
        // Sends the bar's events through eventFilter above; without it a press on the bar would
        // start no drag.
        splitter->installEventFilter(this);
        split.setSplitObject(splitter);

        grid = new FlexGrid(this, QStringLiteral("fgdVlReports"));
        const QStringList captions = {QStringLiteral("cl_id"), QStringLiteral("Class Name"),
                                      QStringLiteral("Class Description"), QStringLiteral("Tests Taken")};
        // Width 0 hides the cl_id column while its values stay in the grid for code to read.
        const QList<int> widths = {0, 1500, 3600, 1250};
        // Painting is held back until all cells are written; the matching call with true comes
        // after the selection is set.
        grid->setRedraw(false);
        // One column more than there are captions, because column 0 is the grid's own heading
        // column, hidden below with width 0. Caption i therefore goes to column i + 1.
        grid->setCols(int(captions.size()) + 1);
        // One heading row and 40 rows of data.
        grid->setRows(41);
        grid->setColWidth(0, 0);
        for (int i = 0; i < captions.size(); ++i) {
            grid->setTextMatrix(0, i + 1, captions[i]);
            grid->setColWidth(i + 1, widths[i]);
        }
        for (int r = 1; r < grid->Rows(); ++r) {
            grid->setTextMatrix(r, 1, QString::number(100 + r));
            // The number is padded to three digits, so row 7 reads "CLS-007".
            grid->setTextMatrix(r, 2, QStringLiteral("CLS-%1").arg(r, 3, 10, QChar(u'0')));
            grid->setTextMatrix(r, 3, QStringLiteral("Introductory course, group %1").arg(r));
            // Gives varied but repeatable numbers from 0 to 89: row 3 gets 111 % 90 = 21.
            grid->setTextMatrix(r, 4, QString::number((r * 37) % 90));
            // Cell formats apply to the current cell, so row and column are set before the
            // alignment.
            grid->setRow(r);
            grid->setCol(4);
            grid->setCellAlignment(FlexGrid::flexAlignRightCenter);
            if (r % 2 == 0) {
                // With the repeat style the colour goes to the whole selection, columns 1 to 4,
                // and not just to the current cell. Col is set before ColSel because setting Col
                // collapses the selection.
                grid->setFillStyle(FlexGrid::flexFillRepeat);
                grid->setCol(1);
                grid->setColSel(4);
                grid->setCellBackColor(RGB(221, 221, 221));
                // Back to the single style, so that the next row's alignment touches column 4
                // alone.
                grid->setFillStyle(FlexGrid::flexFillSingle);
            }
        }
        // Leaves rows 1 to 3 selected over all visible columns. The starting cell comes first, for
        // the same reason as above.
        grid->setRow(1);
        grid->setCol(1);
        grid->setRowSel(3);
        grid->setColSel(4);
        grid->setRedraw(true);

        tabs = new TabStrip(this, QStringLiteral("sectionTab"));
        tabs->Tabs().Add(0, QStringLiteral("s1"), QStringLiteral("Section 1"));
        tabs->Tabs().Add(0, QStringLiteral("s2"), QStringLiteral("Section 2"));
        tabs->Tabs().Add(0, QStringLiteral("s3"), QStringLiteral("Section 3"));

        list = new ListView(this, QStringLiteral("lstQuestions"));
        list->Columns().Add(0, QStringLiteral("Text"), QStringLiteral("Text"), 2600);
        list->Columns().Add(0, QStringLiteral("Points"), QStringLiteral("Points"), 800);
        list->Columns().Add(0, QStringLiteral("Status"), QStringLiteral("Status"), 1100);
        list->setFullRowSelect(true);
        const char* rows[][3] = {{"Which gas do plants take in?", "2", "Answered"},
                                 {"Name the largest planet.", "1", "Flagged"},
                                 {"Explain photosynthesis.", "5", "Open"}};
        int k = 0;
        for (auto& r : rows) {
            // The item's text fills the first column, so sub-item 1 is Points and sub-item 2 is
            // Status. The keys run q1, q2, q3.
            ListItem* item = list->Items().Add(0, QStringLiteral("q%1").arg(++k), QString::fromLatin1(r[0]));
            item->setSubItems(1, QString::fromLatin1(r[1]));
            item->setSubItems(2, QString::fromLatin1(r[2]));
        }
        list->setSelectedItem(list->Items().Item(2));

        qToolbar = new Toolbar(this, QStringLiteral("Toolbar1"));
        qToolbar->setImageList(images);
        qToolbar->Buttons().Add(0, QStringLiteral("Back"), QStringLiteral("Back"), Button::tbrDefault, 1);
        qToolbar->Buttons().Add(0, QStringLiteral("Forward"), QStringLiteral("Next"), Button::tbrDefault, 2);
        // A check button keeps its state between clicks; value 1 shows it pressed from the start.
        qToolbar->Buttons().Add(0, QStringLiteral("Bookmark"), QStringLiteral("Flag"), Button::tbrCheck, 4)->setValue(1);

        // The rich-text box goes here once it is part of the suite.
        rtfDemo = new QWidget(this);
        rtfDemo->setObjectName(QStringLiteral("rtfDemo"));
        // A plain child widget doesn't paint its background by itself, so without this the palette
        // colour set below wouldn't show.
        rtfDemo->setAutoFillBackground(true);
        QPalette p = rtfDemo->palette();
        p.setColor(QPalette::Window, VBColorToQColor(vbWindowBackground));
        rtfDemo->setPalette(p);
        auto* rtfLayout = new QVBoxLayout(rtfDemo);
        auto* note = new QLabel(QStringLiteral("rtfDemo: the rich-text box stands here"), rtfDemo);
        note->setAlignment(Qt::AlignCenter);
        // Disabled so that the note is drawn greyed.
        note->setEnabled(false);
        rtfLayout->addWidget(note);

        status = new StatusBar(this, QStringLiteral("StatusBar1"));
        // The spring panel takes the width left over by the date and time panels.
        status->Panels().Add(0, QStringLiteral("Q"), QStringLiteral("Question 2 of 3"))->setAutoSize(Panel::sbrSpring);
        status->Panels().Add(0, QStringLiteral("D"), QString(), Panel::sbrDate);
        status->Panels().Add(0, QStringLiteral("T"), QString(), Panel::sbrTime);

        auto* timePicker = new DTPicker(this, QStringLiteral("DTEnrollment3"), DTPicker::dtpTime);
        timePicker->setValue(QDateTime(QDate(2010, 9, 21), QTime(14, 30)));
        // Kept as a plain widget pointer, since layoutPanes does no more than place it.
        timePickerWidget = timePicker;

        clock = new VBTimer(this, QStringLiteral("Timer1"), 1000, true);
    }

    // The splitter's x is the one position the user chooses; the rest follows from it and from the
    // free area. The upper part holds the tree and the grid, the lower part the tabs, list, time
    // picker, toolbar and text box, with the status bar beneath.
    void layoutPanes()
    {
        // The panes don't exist until buildPanes has run, and a resize event could come earlier.
        if (!grid)
            return;
        const QRect c = bar->clientRect().adjusted(6, 6, -6, -6);
        // Keeps at least 100 pixels for the tree and 300 for the grid by moving a splitter outside
        // that range back to 230 from the left. With c running from 6 to 993 the allowed x is 106
        // to 693. A new splitter stands at 0, so the first layout puts it at 236.
        if (splitter->x() < c.left() + 100 || splitter->x() > c.right() - 300)
            splitter->setGeometry(c.left() + 230, c.top(), 5, c.height());
        // Sets the height on every pass, whether or not the splitter was moved above.
        splitter->setGeometry(splitter->x(), c.top(), 5, c.height() / 2 + 40);
        const int top = c.top();
        const int gridH = c.height() / 2 + 40;
        tree->setGeometry(c.left(), top, splitter->x() - c.left() - 2, gridH);
        // The splitter is 5 wide, so + 7 leaves a gap of 2 on this side, equal to the 2 taken off
        // the tree's width.
        grid->setGeometry(splitter->x() + 7, top, c.right() - splitter->x() - 7, gridH);
        const int lowerTop = top + gridH + 8;
        // The 30 pixels cover the status bar's 24 and a gap of 6 above it.
        const int lowerH = c.bottom() - lowerTop - 30;
        tabs->setGeometry(c.left(), lowerTop, 360, 26);
        // Starts under the 26 pixels of tabs and stops 40 short of the bottom, where the time
        // picker and the toolbar share a row.
        list->setGeometry(c.left(), lowerTop + 26, 360, lowerH - 26 - 40);
        timePickerWidget->setGeometry(c.left(), lowerTop + lowerH - 34, 120, 26);
        // Begins 10 pixels after the 120 wide picker and ends at 130 + 230 = 360, level with the
        // right edge of the list.
        qToolbar->setGeometry(c.left() + 130, lowerTop + lowerH - 40, 230, 40);
        rtfDemo->setGeometry(c.left() + 370, lowerTop, c.right() - c.left() - 370, lowerH);
        status->setGeometry(c.left(), c.bottom() - 24, c.width(), 24);
    }

    // The pointers are null until the build methods run, which is what layoutPanes tests for. The
    // widgets are made with this window as their parent.
    ImageList* images = nullptr;
    CommandBar* bar = nullptr;
    TreeView* tree = nullptr;
    QFrame* splitter = nullptr;
    FlexGrid* grid = nullptr;
    TabStrip* tabs = nullptr;
    ListView* list = nullptr;
    Toolbar* qToolbar = nullptr;
    QWidget* rtfDemo = nullptr;
    StatusBar* status = nullptr;
    QWidget* timePickerWidget = nullptr;
    VBTimer* clock = nullptr;
    // Holds the state of a drag between the press, the moves and the release.
    cSplitDDC split;
};

} // namespace

// Runs the demo until it is closed or, with --screenshot and a file name, saves one picture and
// exits with 0 if it was written and 1 if not.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ui::WidgetPrompts::install();
    QString screenshot;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--screenshot")));
    // An option without a file name after it is ignored, and the demo opens as usual.
    if (at >= 0 && at + 1 < args.size())
        screenshot = args[at + 1];
    DemoWindow w;
    // The picture is cut from the screen's top left corner, so the window has to stand there.
    w.move(0, 0);
    w.show();
    if (!screenshot.isEmpty()) {
        // The delay gives the X server time to show the window. The lambda may refer to main's
        // locals because it runs inside app.exec below, while they are still alive.
        QTimer::singleShot(1500, &w, [&] {
            // The screen as the X server shows it, not the widgets' own rendering.
            const QPixmap shot = w.screen()->grabWindow(0, 0, 0, w.frameGeometry().width(), w.frameGeometry().height());
            app.exit(shot.save(screenshot) ? 0 : 1);
        });
    }
    return app.exec();
}
