// The help files shipped with the programs: every topic id that their windows ask for is there.
#include "platform/HelpService.h"
#include "tests/support/TestEnv.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

TEST(HelpFiles, ShippedTopics)
{
    const struct { const char* file; QList<int> ids; } books[] = {
        {"/MainMenu/help/veltora.chm", {2500, 2510, 2520, 2540, 2487, 2489, 1240, 1305, 1520, 1525, 1530, 1600, 1630, 1410, 1710, 1720, 1730,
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


// The topics that the message boxes with a Help button name, and the login's: each
// is a topic of its own about what the box asks.
TEST(HelpFiles, EveryPromptsHelpContextHasItsOwnTopic)
{
    const QString file = vts::test::sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
    QMap<QString, platform::HelpTopic> byAnchor;
    QMap<QString, QString> anchorOfTitle;
    for (const platform::HelpTopic& t : platform::HelpBook::topics(file)) {
        EXPECT_FALSE(byAnchor.contains(t.anchor)) << "topic " << t.anchor.toStdString() << " twice";
        EXPECT_FALSE(anchorOfTitle.contains(t.title)) << "title " << t.title.toStdString() << " of topics "
                                                      << anchorOfTitle.value(t.title).toStdString() << " and "
                                                      << t.anchor.toStdString();
        byAnchor.insert(t.anchor, t);
        anchorOfTitle.insert(t.title, t.anchor);
    }
    const struct { int id; const char* subject; } prompts[] = {
        {2510, "Backup"},          // "Backup Database?"
        {2520, "Compact"},         // "Compact/Repair Database?"
        {2540, "Media Count"},     // "UpdateMediaCount"
        {2500, "log"},             // the login window's "?"
    };
    for (const auto& p : prompts) {
        const QString anchor = QString::number(p.id);
        ASSERT_TRUE(byAnchor.contains(anchor)) << "no topic " << p.id;
        const platform::HelpTopic& t = byAnchor[anchor];
        EXPECT_TRUE(t.text.contains(QLatin1String(p.subject), Qt::CaseInsensitive))
            << "topic " << p.id << " (" << t.title.toStdString() << ") is not about " << p.subject;
    }
}
