/*
 * Turns a report and its table rows into pages of positioned items, plus records of the values in
 * the main report's detail sections. LayOut pairs a Layout, which holds the pages and the vertical
 * position, with a Run, which holds the row order, groups and formulas and prints sections through
 * band. The two call each other: a band asks the Layout for room, and a page break makes the
 * Layout print the main Run's page footers and headers. A subreport is a further Run on the same
 * Layout, so it continues at the current position and can break pages itself.
 */
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFormula.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace platform::report {

int TableData::column(const QString& name) const
{
    // Names match without regard to case and the first match wins; callers must check for -1
    // before using the result as an index.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

bool isAdmin(const QString& table) { return table.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0; }

// "{table.col}" split; the reader has checked the form.
std::pair<QString, QString> fieldParts(const QString& ref)
{
    const QString inner = ref.mid(1, ref.size() - 2).trimmed();
    // Only the first dot separates: "{ orders.net.sum }" gives "orders" and "net.sum".
    const int dot = int(inner.indexOf(u'.'));
    return {inner.left(dot).trimmed(), inner.mid(dot + 1).trimmed()};
}

// -1, 0, 1; Null first, numbers by value, the rest as texts without case.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Two Nulls compare equal, so rows without a key fall into one group; a Null against a value
    // gives 0 - 1 = -1 and sorts first.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    // Values of different types also end up here. The text comparison may return numbers other
    // than -1 and 1, so callers should test only the sign or zero.
    return FormulaValueText(a).compare(FormulaValueText(b), Qt::CaseInsensitive);
}

// One rendering of one report (the main report or a subreport's run for a row).
class Run : public FormulaContext {
public:
    Run(const ReportInstance& report, class Layout& layout, const QList<int>* rowFilter);

    const ReportInstance& m_report;
    Layout& m_layout;
    int m_main = -1;             // index of the main table, -1: none
    // Fixed once the constructor is done; the cached totals and the search for group bounds rely
    // on that.
    QList<int> m_order;          // row indexes of the main table in print order
    int m_pos = 0;               // position in m_order of the current row
    QList<CompiledFormula> m_formulas;
    // Runs parallel to the definition's sections, so a section's index also finds its colour
    // formula.
    QList<CompiledFormula> m_colours;   // per section
    QList<QVariant> m_groupKeys;
    QSet<QString> m_evaluating;
    // Totals already worked out, by source, function and row range; a total repeated in every
    // detail row is then summed once.
    QHash<QString, QVariant> m_totals;

    // Gives -1 when there are no rows, which valueAt turns into Null for tables that don't hold
    // exactly one row. The clamp keeps a position past the end on the last row.
    int currentRow() const { return m_order.isEmpty() ? -1 : m_order[std::min<qsizetype>(m_pos, m_order.size() - 1)]; }

    const TableData& table(const QString& name) const
    {
        for (const TableData& t : m_report.tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        RaiseReport(ErrData, QStringLiteral("The report has no table \"%1\".").arg(name));
    }

    // The value of table.col in the row that goes with main row r.
    QVariant valueAt(const QString& tableName, const QString& col, int r) const
    {
        const TableData& t = table(tableName);
        // A table that was never bound is an error, while a bound table without rows passes here
        // and gives Null below.
        if (!t.bound)
            RaiseReport(ErrData, QStringLiteral("The table \"%1\" has no data.").arg(t.name));
        const int c = t.column(col);
        if (c < 0)
            RaiseReport(ErrData, QStringLiteral("The table \"%1\" has no field \"%2\".").arg(t.name, col));
        // Tables are joined by position: main row 3 goes with row 3 of the other tables. A table
        // with a single row serves every main row, even row -1 of an empty report, so its fields
        // still print in headers and footers.
        int row = r;
        if (t.rows.size() == 1)
            row = 0;
        if (row < 0 || row >= t.rows.size())
            return QVariant();
        // The conversion makes numbers doubles and dates date-times, the types compareValues and
        // total test for.
        return FormulaValue(t.rows[row].value(c));
    }

    QVariant field(const QString& t, const QString& c) override { return valueAt(t, c, currentRow()); }
    QVariant formula(const QString& name) override;
    int pageNumber() override;
    int pageCount() override;
    QDateTime printDate() override;

    QVariant groupKey(int g, int row) const
    {
        const auto [t, c] = fieldParts(m_report.definition.groups[g].field);
        return valueAt(t, c, row);
    }

    // Finds the rows by walking outwards from the current row, so m_pos must stand on a row of the
    // wanted group.
    QVariant total(const ReportObject& o);
    QVariant objectValue(const ReportObject& o);
    int sectionColour(int index);
    void run();
    void band(int index);
};

class Layout {
public:
    Layout(const QDateTime& printDate) : m_printDate(printDate) {}

    Rendering m_out;
    QDateTime m_printDate;
    int m_knownPageCount = 0;
    // Set when a formula asks for the page count; it tells LayOut that the pass may have printed a
    // wrong number.
    bool m_pageCountUsed = false;
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_pageEmpty = true;    // nothing but the page header on it yet
    Run* m_main = nullptr;
    QList<std::pair<int, int>> m_countItems;   // (page, item) of texts holding the page count
    // Formulas first, section colours second, by the address of the report instance, which must
    // therefore stay in place while the layout lives.
    QHash<const ReportInstance*, std::pair<QList<CompiledFormula>, QList<CompiledFormula>>> m_compiled;
    bool m_collectRecords = true;
    double m_xOffset = 0;       // a subreport's x inside the body
    double m_width = 0;         // body width for bands

    // The main report's page setup applies to subreports as well; their own is not used for
    // placing bands.
    const PageSetup& page() const { return m_main->m_report.definition.page; }

    // The first page prints the report header above the page header.
    bool m_pageHeaderPending = true;

    void startPage()
    {
        m_out.pages.append(RenderedPage());
        m_y = page().top;
        m_pageEmpty = true;
        // The first page starts without its page header, which Run::run asks for once the report
        // header is printed.
        if (m_out.pages.size() == 1 && m_pageHeaderPending)
            return;
        m_pageHeaderPending = false;
        pageHeader();
    }

    void pageHeader()
    {
        // A page break can happen inside a subreport, whose offset and width must not shift the
        // page header; they are put back so the subreport goes on where it was.
        const double saveX = m_xOffset, saveW = m_width;
        m_xOffset = 0;
        m_width = page().width - page().left - page().right;
        const auto& sections = m_main->m_report.definition.sections;
        for (int i = 0; i < sections.size(); ++i)
            if (sections[i].kind == SectionKind::PageHeader)
                m_main->band(i);
        m_xOffset = saveX;
        m_width = saveW;
        m_pageEmpty = true;
    }

    void pageHeaderAfterReportHeader()
    {
        // If the report header already ran on to a second page, startPage printed the page header
        // there, and the first page stays without one.
        if (!m_pageHeaderPending)
            return;
        m_pageHeaderPending = false;
        // pageHeader marks the page as empty. Without restoring the flag, a printed report header
        // would not count, and a band that doesn't fit below it would run past the body instead of
        // moving to a new page.
        const bool empty = m_pageEmpty;
        pageHeader();
        m_pageEmpty = empty;
    }

    void endPage()
    {
        const double saveX = m_xOffset, saveW = m_width, saveY = m_y;
        m_xOffset = 0;
        m_width = page().width - page().left - page().right;
        // Footers start at the bottom of the body, not below the last band, so they stand at the
        // same height on every page.
        m_y = m_bodyBottom;
        const auto& sections = m_main->m_report.definition.sections;
        for (int i = 0; i < sections.size(); ++i)
            if (sections[i].kind == SectionKind::PageFooter)
                m_main->band(i);
        m_xOffset = saveX;
        m_width = saveW;
        m_y = saveY;
    }

    // Room for a band of height h: a new page when it does not fit, unless the
    // page holds nothing yet (a band taller than the page is cut, not repeated).
    void room(double h, bool pageSection)
    {
        // Page sections print in space kept for them. A footer that asked for room would end the
        // page again and recurse without end.
        if (pageSection)
            return;
        // With the body ending at 730 and m_y at 700, a band of 30 still fits (730 is not
        // greater), while one of 31 goes to a new page.
        if (m_y + h > m_bodyBottom && !m_pageEmpty) {
            endPage();
            startPage();
        }
        m_pageEmpty = false;
    }

    void add(const PageItem& item) { m_out.pages.last().items.append(item); }
};

Run::Run(const ReportInstance& report, Layout& layout, const QList<int>* rowFilter) : m_report(report), m_layout(layout)
{
    const ReportDefinition& def = report.definition;
    // The main table, whose rows drive the details, is the first one not named "admin"; an admin
    // table is taken only when there is no other.
    for (int i = 0; i < report.tables.size() && m_main < 0; ++i)
        if (!isAdmin(report.tables[i].name))
            m_main = i;
    if (m_main < 0 && !report.tables.isEmpty())
        m_main = 0;
    if (m_main >= 0) {
        const TableData& t = report.tables[m_main];
        if (!t.bound)
            RaiseReport(ErrData, QStringLiteral("The table \"%1\" has no data.").arg(t.name));
        // The filter holds row indexes of the main table. An empty filter is not the same as none:
        // it leaves the subreport without rows, while a null pointer takes them all.
        if (rowFilter)
            m_order = *rowFilter;
        else
            for (int r = 0; r < t.rows.size(); ++r)
                m_order.append(r);
    } else {
        m_order.append(-1);   // no table: the details print once
    }
    // A subreport runs once per containing row: its formulas are compiled once per layout.
    auto& compiled = layout.m_compiled[&report];
    if (compiled.first.isEmpty() && compiled.second.isEmpty()) {
        for (const Formula& f : def.formulas)
            compiled.first.append(CompiledFormula(f.name, f.text));
        // Every section gets an entry, even without a colour formula, to keep the indexes in step;
        // sectionColour skips the empty ones.
        for (const Section& s : def.sections)
            compiled.second.append(CompiledFormula(QStringLiteral("%1 colour").arg(s.name.isEmpty() ? SectionKindName(s.kind) : s.name), s.colorFormula));
    }
    m_formulas = compiled.first;
    m_colours = compiled.second;
    // Groups gather their rows, as the report's readers expect; rows of one
    // group keep their order.
    if (!def.groups.isEmpty() && m_main >= 0) {
        // Keys are read once per row before sorting, since each read looks up the table and column
        // by name. keys[i] belongs to m_order[i], so positions are sorted rather than the rows
        // themselves.
        QList<QList<QVariant>> keys(m_order.size());
        for (int i = 0; i < m_order.size(); ++i)
            for (int g = 0; g < def.groups.size(); ++g)
                keys[i].append(groupKey(g, m_order[i]));
        QList<int> idx;
        for (int i = 0; i < m_order.size(); ++i)
            idx.append(i);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            // Outer groups decide first and inner ones only break ties. Rows with the keys B, A, B
            // come out as positions 1, 0, 2, the two B rows in their old order.
            for (int g = 0; g < keys[a].size(); ++g) {
                const int c = compareValues(keys[a][g], keys[b][g]);
                if (c)
                    return c < 0;
            }
            return false;
        });
        QList<int> sorted;
        for (int i : idx)
            sorted.append(m_order[i]);
        m_order = sorted;
    }
}

QVariant Run::formula(const QString& name)
{
    for (int i = 0; i < m_report.definition.formulas.size(); ++i) {
        if (m_report.definition.formulas[i].name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Lower case, so that {@Net} and {@net} count as the same formula. If {@a} reads {@b} and
        // {@b} reads {@a}, the second entry into {@a} raises instead of recursing until the stack
        // is full.
        const QString key = name.toLower();
        if (m_evaluating.contains(key))
            RaiseReport(ErrFormula, QStringLiteral("Error in formula {@%1}: it refers to itself.").arg(name));
        m_evaluating.insert(key);
        // The destructor takes the name out again on every exit, also when evaluation throws, so
        // the formula can be used again for the next object or row.
        struct Leave { QSet<QString>& s; QString k; ~Leave() { s.remove(k); } } leave{m_evaluating, key};
        return m_formulas[i].evaluate(*this);
    }
    RaiseReport(ErrFormula, QStringLiteral("The formula {@%1} does not exist.").arg(name));
}

// Pages are appended as they start, so their number so far is the current page's number, counted
// from 1; subreports continue the same count.
int Run::pageNumber() { return int(m_layout.m_out.pages.size()); }
int Run::pageCount()
{
    // Gives 0 in the first pass; setting the flag makes LayOut run another pass with the real
    // count.
    m_layout.m_pageCountUsed = true;
    return m_layout.m_knownPageCount;
}
QDateTime Run::printDate() { return m_layout.m_printDate; }

QVariant Run::total(const ReportObject& o)
{
    // The rows of the group instance holding the current row, or all rows.
    int from = 0, to = int(m_order.size());
    // totalGroup counts from 1, and 0 means the whole report. Without a current row the range also
    // stays at all rows.
    if (o.totalGroup > 0 && currentRow() >= 0) {
        const int g = o.totalGroup - 1;
        const int here = std::min<int>(m_pos, int(m_order.size()) - 1);
        auto same = [&](int p) {
            // Outer levels must match too: the same inner key at the end of one outer group and
            // the start of the next belongs to two groups.
            for (int k = 0; k <= g; ++k)
                if (compareValues(groupKey(k, m_order[p]), groupKey(k, m_order[here])) != 0)
                    return false;
            return true;
        };
        // The constructor put equal keys side by side, so walking both ways finds the whole group.
        // With keys A A B B B and m_pos 3, from becomes 2 and to becomes 5, one past the last row.
        from = here;
        while (from > 0 && same(from - 1))
            --from;
        to = here + 1;
        while (to < m_order.size() && same(to))
            ++to;
    }
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(o.source).arg(int(o.function)).arg(from).arg(to);
    const auto cached = m_totals.constFind(key);
    if (cached != m_totals.constEnd())
        return *cached;
    const auto [t, c] = fieldParts(o.source);
    double sum = 0;
    int count = 0;
    for (int p = from; p < to; ++p) {
        const QVariant v = valueAt(t, c, m_order[p]);
        // Nulls count in none of the functions: 10, Null, 20 gives count 2, sum 30 and average 15.
        // Without values the count and sum are 0 and the average is Null.
        if (v.isNull())
            continue;
        ++count;
        if (o.function != TotalFunction::Count) {
            if (v.typeId() != QMetaType::Double)
                RaiseReport(ErrData, QStringLiteral("The total of %1 needs numbers; a row holds \"%2\".").arg(o.source, FormulaValueText(v)));
            sum += v.toDouble();
        }
    }
    QVariant result;
    if (o.function == TotalFunction::Count)
        result = double(count);
    else if (o.function == TotalFunction::Sum)
        result = sum;
    else
        result = count ? QVariant(sum / count) : QVariant();
    m_totals.insert(key, result);
    return result;
}

QVariant Run::objectValue(const ReportObject& o)
{
    switch (o.kind) {
    case ObjectKind::Text:
        return o.source;
    case ObjectKind::Field:
        // Cuts "{@" and "}" off: "{@Net}" has 6 characters, so mid(2, 3) leaves "Net".
        if (o.source.startsWith(u"{@"))
            return formula(o.source.mid(2, o.source.size() - 3).trimmed());
        else {
            const auto [t, c] = fieldParts(o.source);
            return field(t, c);
        }
    case ObjectKind::Total:
        return total(o);
    case ObjectKind::Special:
        switch (o.special) {
        case SpecialField::PageNumber: return double(pageNumber());
        case SpecialField::PrintDate: return m_layout.m_printDate;
        default: return QVariant();   // filled in when the count is known
        }
    default:
        return QVariant();
    }
}

int Run::sectionColour(int index)
{
    const CompiledFormula& f = m_colours[index];
    if (f.isEmpty())
        return -1;
    return FormulaColour(f.evaluate(*this), QStringLiteral("{%1}").arg(f.name()));
}

void Run::band(int index)
{
    const Section& s = m_report.definition.sections[index];
    const bool pageSection = s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter;
    // Must come before the position is read and before formulas run, because it may start a new
    // page and so change m_y and the page number.
    m_layout.room(s.height, pageSection);
    const PageSetup& page = m_layout.page();
    const double x0 = page.left + m_layout.m_xOffset;
    const double y0 = m_layout.m_y;
    const int colour = sectionColour(index);
    // The fill is added first, so it comes before the section's objects in the page's item list. A
    // colour of -1 means none, while 0 is black and is filled.
    if (colour >= 0 && s.height > 0) {
        PageItem fill;
        fill.kind = PageItem::Fill;
        fill.rect = QRectF(x0, y0, m_layout.m_width, s.height);
        fill.colour = colour;
        m_layout.add(fill);
    }
    const bool record = s.kind == SectionKind::Details && m_layout.m_collectRecords && this == m_layout.m_main;
    QList<const ReportObject*> objects;
    for (const ReportObject& o : s.objects)
        objects.append(&o);
    // Record cells follow reading order, top to bottom and then left to right, whatever order the
    // definition lists the objects in.
    if (record)
        std::stable_sort(objects.begin(), objects.end(), [](const ReportObject* a, const ReportObject* b) {
            return a->rect.y() != b->rect.y() ? a->rect.y() < b->rect.y() : a->rect.x() < b->rect.x();
        });
    QList<const ReportObject*> subreports;
    for (const ReportObject* o : objects) {
        if (o->kind == ObjectKind::Subreport) {
            // Put off until the band's own items are placed, since a subreport prints below the
            // band and may leave the page.
            subreports.append(o);
            continue;
        }
        PageItem item;
        item.rect = o->rect.translated(x0, y0);
        item.colour = o->colour;
        item.lineWidth = o->lineWidth;
        if (o->kind == ObjectKind::Line || o->kind == ObjectKind::Box) {
            item.kind = o->kind == ObjectKind::Line ? PageItem::Line : PageItem::Box;
            m_layout.add(item);
            continue;
        }
        const QVariant value = objectValue(*o);
        item.kind = PageItem::Text;
        item.fontFamily = o->fontFamily.isEmpty() ? m_report.definition.fontFamily : o->fontFamily;
        item.fontSize = o->fontSize > 0 ? o->fontSize : m_report.definition.fontSize;
        item.bold = o->bold;
        item.italic = o->italic;
        item.align = o->align;
        if (o->kind == ObjectKind::Special && (o->special == SpecialField::PageCount || o->special == SpecialField::PageNofM)) {
            // Written when the count is known.
            item.text = o->special == SpecialField::PageCount ? QStringLiteral("%1") : QStringLiteral("Page %1 of %2").arg(pageNumber()).replace(QLatin1String("%2"), QLatin1String("%1"));
            // Must run before the item is added: the current number of items is the index this one
            // will get.
            m_layout.m_countItems.append({int(m_layout.m_out.pages.size()) - 1, int(m_layout.m_out.pages.last().items.size())});
        } else {
            item.text = FormulaValueText(value, o->format);
        }
        m_layout.add(item);
        if (record && o->kind != ObjectKind::Special)
            m_layout.m_out.records.last().append(RecordCell{value, item.text});
    }
    // Subreports start under the full height of the band; only their x and width are taken from
    // the object, not their y.
    m_layout.m_y = y0 + s.height;
    for (const ReportObject* o : subreports) {
        int sub = -1;
        for (int k = 0; k < m_report.definition.subreports.size(); ++k)
            if (m_report.definition.subreports[k].name.compare(o->name, Qt::CaseInsensitive) == 0)
                sub = k;
        if (sub < 0 || sub >= m_report.subreports.size())
            RaiseReport(ErrData, QStringLiteral("The subreport \"%1\" does not exist.").arg(o->name));
        const ReportInstance& inst = m_report.subreports[sub];
        std::unique_ptr<QList<int>> filter;
        if (!o->linkField.isEmpty()) {
            const auto [lt, lc] = fieldParts(o->linkField);
            const auto [ct, cc] = fieldParts(o->linkTo);
            // Read from the containing run's current row; in a group footer that is the last row
            // of the group just ended.
            const QVariant want = field(ct, cc);
            filter = std::make_unique<QList<int>>();
            const TableData* t = nullptr;
            for (const TableData& d : inst.tables)
                if (d.name.compare(lt, Qt::CaseInsensitive) == 0)
                    t = &d;
            if (!t)
                RaiseReport(ErrData, QStringLiteral("The subreport \"%1\" has no table \"%2\".").arg(o->name, lt));
            const int c = t->column(lc);
            if (!t->bound)
                RaiseReport(ErrData, QStringLiteral("The table \"%1\" has no data.").arg(t->name));
            if (c < 0)
                RaiseReport(ErrData, QStringLiteral("The table \"%1\" has no field \"%2\".").arg(t->name, lc));
            for (int r = 0; r < t->rows.size(); ++r) {
                const QVariant v = FormulaValue(t->rows[r].value(c));
                // compareValues calls two Nulls equal, so they are ruled out here: a Null link
                // value selects no rows.
                if (!want.isNull() && !v.isNull() && compareValues(v, want) == 0)
                    filter->append(r);
            }
        }
        const double saveX = m_layout.m_xOffset, saveW = m_layout.m_width;
        // Offsets add up through nested subreports: 20 inside 30 prints at 50 from the left
        // margin. Without a width of its own, a subreport at 20 in a body of 500 gets 480.
        m_layout.m_xOffset += o->rect.x();
        m_layout.m_width = o->rect.width() > 0 ? o->rect.width() : saveW - o->rect.x();
        // The inner run has its own globals, totals and row position; only the layout is shared.
        Run inner(inst, m_layout, filter.get());
        inner.run();
        m_layout.m_xOffset = saveX;
        m_layout.m_width = saveW;
    }
    // Checked after the subreports, so they stay with their band. Within a subreport the setting
    // has no effect.
    if (s.newPageAfter && this == m_layout.m_main && !pageSection) {
        m_layout.endPage();
        m_layout.startPage();
    }
}

void Run::run()
{
    const ReportDefinition& def = m_report.definition;
    // Prints the sections of one kind in definition order; group counts from 1, and 0 takes them
    // all. Page headers and footers are not asked for here, so those of a subreport don't print.
    const auto each = [&](SectionKind kind, int group = 0) {
        for (int i = 0; i < def.sections.size(); ++i)
            if (def.sections[i].kind == kind && (group == 0 || def.sections[i].group == group))
                band(i);
    };
    const int groups = int(def.groups.size());
    m_pos = 0;
    each(SectionKind::ReportHeader);
    if (this == m_layout.m_main)
        m_layout.pageHeaderAfterReportHeader();
    const bool hasRows = m_main < 0 || !m_order.isEmpty();
    QList<QVariant> previous;
    for (m_pos = 0; hasRows && m_pos < m_order.size(); ++m_pos) {
        const int row = m_order[m_pos];
        QList<QVariant> keys;
        for (int g = 0; g < groups; ++g)
            keys.append(m_main >= 0 ? groupKey(g, row) : QVariant());
        int changed = groups;   // first group level that changed
        // With two groups, going from (A, 1) to (B, 1) gives changed 0: footers 2 and 1 print,
        // then headers 1 and 2. From (A, 1) to (A, 2) only level 2 closes and opens.
        if (m_pos > 0) {
            changed = groups;
            for (int g = 0; g < groups; ++g)
                if (compareValues(keys[g], previous[g]) != 0) {
                    changed = g;
                    break;
                }
            if (changed < groups) {
                // Fields and totals in the footers read the current row, so without the step back
                // they would show the group that is about to start.
                --m_pos;   // footers belong to the previous row
                for (int g = groups; g > changed; --g)
                    each(SectionKind::GroupFooter, g);
                ++m_pos;
            }
        } else {
            changed = 0;
        }
        for (int g = changed + 1; g <= groups; ++g)
            each(SectionKind::GroupHeader, g);
        // Opened before the details, because band appends to the last record; all detail sections
        // of a row share it. It is dropped again if they added no cells.
        if (this == m_layout.m_main && m_layout.m_collectRecords)
            m_layout.m_out.records.append(QList<RecordCell>());
        each(SectionKind::Details);
        if (this == m_layout.m_main && m_layout.m_collectRecords && m_layout.m_out.records.last().isEmpty())
            m_layout.m_out.records.removeLast();
        previous = keys;
    }
    if (!m_order.isEmpty()) {
        // The loop leaves m_pos past the end; the last group footers and the report footer read
        // the last row.
        m_pos = int(m_order.size()) - 1;
        if (hasRows && m_main >= 0 && !m_order.isEmpty())
            for (int g = groups; g >= 1; --g)
                each(SectionKind::GroupFooter, g);
    }
    each(SectionKind::ReportFooter);
}

} // namespace

Rendering LayOut(const ReportInstance& report, const QDateTime& printDate)
{
    // A formula that reads the page count makes a second pass with the count of the first.
    int known = 0;
    for (int pass = 0;; ++pass) {
        // Each pass starts from a new Layout and Run, so pages, records and global variables don't
        // carry over; only the page count does.
        Layout layout(printDate);
        layout.m_knownPageCount = known;
        Run main(report, layout, nullptr);
        // Must be set before startPage, which reads the page setup through it.
        layout.m_main = &main;
        layout.m_out.page = report.definition.page;
        const PageSetup& p = report.definition.page;
        double footer = 0;
        for (const Section& s : report.definition.sections)
            if (s.kind == SectionKind::PageFooter)
                footer += s.height;
        // Room for all page footers is kept on every page: height 800, bottom margin 40 and
        // footers of 20 and 10 end the body at 730.
        layout.m_bodyBottom = p.height - p.bottom - footer;
        layout.m_width = p.width - p.left - p.right;
        layout.startPage();
        main.run();
        layout.endPage();
        const int count = int(layout.m_out.pages.size());
        for (const auto& [pg, item] : layout.m_countItems) {
            QString& t = layout.m_out.pages[pg].items[item].text;
            // Replaces the %1 left by band: "Page 3 of %1" becomes "Page 3 of 12" in a report of
            // 12 pages.
            t = t.arg(count);
        }
        // Ends when no formula used the count or when the count it was given proved right; after
        // the third pass the result is taken as it is, so the loop always ends.
        if (!layout.m_pageCountUsed || known == count || pass >= 2)
            return layout.m_out;
        known = count;
    }
}

} // namespace platform::report
