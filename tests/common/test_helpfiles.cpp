// The help files shipped with the programs: every topic id that their windows ask for is there.
#include "platform/HelpService.h"
#include "tests/support/TestEnv.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(HelpFiles, ShippedTopics)
{
    const struct { const char* file; QList<int> ids; } books[] = {
        {"/MainMenu/help/veltora.chm", {2520, 2487, 2489, 1240, 1305, 1520, 1525, 1530, 1600, 1630, 1410, 1710, 1720, 1730,
                                         1910, 1920, 2110, 1275, 1259, 2460, 2470, 1930, 1940, 1950}},
        {"/VLReports/help/vlreports.chm", {1210, 1410, 2600}},
    };
    for (const auto& b : books) {
        const QString file = vts::test::sourceDir() + QLatin1String(b.file);
        QSet<QString> anchors;
        for (const platform::HelpTopic& t : platform::HelpBook::topics(file)) {
            EXPECT_FALSE(t.title.isEmpty()) << b.file << " " << t.anchor.toStdString();
            EXPECT_FALSE(t.text.trimmed().isEmpty()) << b.file << " " << t.anchor.toStdString();
            anchors.insert(t.anchor);
        }
        for (int id : b.ids)
            EXPECT_TRUE(anchors.contains(QString::number(id))) << b.file << " lacks topic " << id;
    }
}
