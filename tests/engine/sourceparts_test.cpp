// The event names the reading of event procedures accepts.

#include "engine/sourceparts.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

// The help file lists the event names the report recognises; it must list exactly these.
TEST(EventNames, TheHelpFileListsTheAcceptedEventNames)
{
    QFile help(QStringLiteral(KIVRA_SOURCE_DIR "/doc/Kivra.html"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(help.readAll());
    const QString marker = u"<p>イベント名の一覧："_s;
    const qsizetype start = html.indexOf(marker);
    ASSERT_GE(start, 0);
    const qsizetype end = html.indexOf(u"</p>"_s, start);
    const QStringList listed = html.mid(start + marker.size(), end - start - marker.size()).split(u'、');
    EXPECT_EQ(listed, engine::acceptedEventNames());
}
