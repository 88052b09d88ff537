/*
 * Checks that BothGraphFileNames puts "A" for the level file and "P" for the phase file just
 * before the extension of the file-name part. Dots in folder names are left alone, the mark is
 * appended when there is no extension, and non-ASCII names keep their letters.
 */
#include <gtest/gtest.h>

#include "shell/GraphFileNames.h"

TEST(GraphFileNames, MarkGoesBeforeTheExtensionOfTheFileNamePart)
{
    struct Case {
        const char* chosen;
        const char* level;
        const char* phase;
    };
    const Case cases[] = {
        {"/data/curve.bmp", "/data/curveA.bmp", "/data/curveP.bmp"},
        {"/my.dir/curve", "/my.dir/curveA", "/my.dir/curveP"},       // a dot in the folder only
        {"/data/curve.v2.pdf", "/data/curve.v2A.pdf", "/data/curve.v2P.pdf"},
        {"curve.emf", "curveA.emf", "curveP.emf"},                   // no folder
        {"/data/Кривая.wmf", "/data/КриваяA.wmf", "/data/КриваяP.wmf"},
    };
    for (const Case& c : cases) {
        const TGraphFileNames names = BothGraphFileNames(QString::fromUtf8(c.chosen));
        EXPECT_EQ(names.Level, QString::fromUtf8(c.level)) << c.chosen;
        EXPECT_EQ(names.Phase, QString::fromUtf8(c.phase)) << c.chosen;
    }
}
