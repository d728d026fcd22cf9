// The second test pass runs as on a Romanian workstation, in its time zone too: the zone the
// pass asked for (TARVELIN_TEST_ZONE) must be the one the process's local clock follows, so
// that a machine without the zone's data, or a pass run without TZ, cannot pass as a run in
// UTC.
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimeZone>

namespace {

TEST(WorkstationZone, TheZoneThePassAskedForIsInForce) {
    const char* asked = std::getenv("TARVELIN_TEST_ZONE");
    if (!asked || !*asked) GTEST_SKIP() << "this pass asks for no time zone";
    const QTimeZone zone(asked);
    ASSERT_TRUE(zone.isValid()) << asked << ": this machine lacks the zone's data (tzdata)";
    // The C library's local clock and Qt's keep the zone's offsets in winter and in summer.
    for (const QDate day : {QDate(2024, 1, 15), QDate(2024, 7, 15)}) {
        const QDateTime noon(day, QTime(12, 0), Qt::UTC);
        const std::time_t t = noon.toSecsSinceEpoch();
        std::tm local{};
        ASSERT_NE(localtime_r(&t, &local), nullptr);
        EXPECT_EQ(local.tm_gmtoff, zone.offsetFromUtc(noon))
            << asked << " on " << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(noon.toLocalTime().offsetFromUtc(), zone.offsetFromUtc(noon)) << asked;
    }
    // On a Romanian workstation the clock skips 03:00-03:59 on the last Sunday of March.
    if (std::string(asked) == "Europe/Bucharest") {
        EXPECT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(3, 30)).isValid());
    }
}

}  // namespace
