// libFuzzer target: any input read as a report template and, when it reads,
// laid out with two rows in every table and written by the CSV, text, RTF and
// workbook exporters; input that does not start with "<" is compiled and run
// as a formula. Engine errors are fine; a crash, a hang or an exception of
// another kind is not.
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFormula.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportTemplate.h"
#include "platform/VLError.h"

#include "tests/fuzz/FuzzGuiApp.h"
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

using namespace platform::report;

namespace {

class Fields : public FormulaContext {
public:
    QVariant field(const QString& t, const QString& c) override
    {
        if (c.startsWith(u'n'))
            return 3.5;
        if (c.startsWith(u'x'))
            return QVariant();
        return t + c;
    }
    QVariant formula(const QString& name) override
    {
        if (++m_depth > 50)
            RaiseReport(ErrFormula, QStringLiteral("deep"));
        return CompiledFormula(name, name).evaluate(*this);
    }
    int pageNumber() override { return 1; }
    int pageCount() override { return 2; }
    QDateTime printDate() override { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)); }
    int m_depth = 0;
};

// Two rows for each table, with every column a field of the template names.
void bind(ReportInstance& inst, const QString& xml)
{
    static const QRegularExpression ref(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_ ]*)\\.([A-Za-z_][A-Za-z0-9_ ]*)\\}"));
    for (TableData& t : inst.tables) {
        t.bound = true;
        for (auto it = ref.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).trimmed().compare(t.name, Qt::CaseInsensitive) == 0 && t.column(m.captured(2).trimmed()) < 0)
                t.columns.append(m.captured(2).trimmed());
        }
        for (int r = 0; r < 2; ++r) {
            QVector<QVariant> row;
            for (int c = 0; c < t.columns.size(); ++c)
                row.append(c % 3 == 0 ? QVariant(double(r + c)) : c % 3 == 1 ? QVariant(QStringLiteral("v%1").arg(r)) : QVariant());
            t.rows.append(row);
        }
    }
    for (ReportInstance& sub : inst.subreports)
        bind(sub, xml);
}

ReportInstance instance(const ReportDefinition& def)
{
    ReportInstance inst;
    inst.definition = def;
    for (const QString& t : def.tables) {
        TableData d;
        d.name = t;
        inst.tables.append(d);
    }
    for (const ReportDefinition& sub : def.subreports)
        inst.subreports.append(instance(sub));
    return inst;
}

} // namespace

VTS_FUZZ_GUI_APP("fuzz_report_template")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (!in.startsWith('<')) {
            Fields f;
            CompiledFormula(QStringLiteral("fuzz"), QString::fromUtf8(in)).evaluate(f);
            return 0;
        }
        const ReportDefinition def = ReadTemplate(in);
        // Pages are bounded by what the template can ask for with two rows.
        ReportInstance inst = instance(def);
        bind(inst, QString::fromUtf8(in));
        const Rendering r = LayOut(inst, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        if (r.pages.isEmpty())
            abort();
        if (!ReportCsv(r).size() && !r.records.isEmpty())
            abort();
        ReportPlainText(r);
        if (!ReportRtf(r).startsWith(QLatin1String("{\\rtf1")))
            abort();
        if (!ReportXls(r, def.name).startsWith("\xD0\xCF\x11\xE0"))
            abort();
    } catch (const vb::VLError& e) {
        if (e.Number() < ErrTemplate || e.Number() > ErrOption)
            abort();
    }
    return 0;
}
