#include "TestSupport.h"
#include "runtime/Zamenjave.h"

using namespace zvt;

namespace {

TEST(Zamenjave, ReplacesSchemaPrefixesOnlyAfterTheSeparators)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"VRBA.T", "VRBA.T"},                                    // start of the text stays
        {"vrba.t", "vrba.t"},
        {"select * from vrba.t", "select * from V2.t"},          // after a blank, any case
        {"x*vrba.t", "x*V2.t"},
        {"x.vrba.t", "x.V2.t"},
        {"(vrba.t)", "(V2.t)"},
        {"a=vrba.f(1)", "a=V2.f(1)"},
        {"a,vrba.t", "a,V2.t"},
        {"a<vrba.f", "a<V2.f"},
        {"a>vrba.f", "a>V2.f"},
        {"xvrba.t", "xvrba.t"},                                  // after a letter stays
        {"select\nvrba.t", "select\nvrba.t"},                    // after a line break stays
        {"select\tvrba.t", "select\tvrba.t"},                    // after a tab stays
        {"from _vrba.t", "from _vrba.t"},
        {"x vrba.vrba.t", "x V2.vrba.t"},                        // a prefix right after a prefix stays
        {"x vrba.t, vrba.u", "x V2.t, V2.u"},
        {"insert into faktur.r select * from vrba.t", "insert into F2.r select * from V2.t"},
        {"FAKTUR.R", "FAKTUR.R"},
        {"a (faktur.x)", "a (F2.x)"},
        {"vrba", "vrba"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zamenjave(QString::fromUtf8(c.in), QStringLiteral("SQL"), QStringLiteral("V2"), QStringLiteral("F2")),
                  QString::fromUtf8(c.out))
            << c.in;
}

TEST(Zamenjave, SingleInstallationOnlyNormalisesTheCase)
{
    EXPECT_EQ(zamenjave(QStringLiteral("select * from vrba.t, Faktur.r"), QStringLiteral("SQL"), QStringLiteral("VRBA"),
                        QStringLiteral("FAKTUR")),
              QStringLiteral("select * from VRBA.t, FAKTUR.r"));
}

TEST(Zamenjave, FakturPassSeesTheResultOfTheVrbaPass)
{
    // A schema user that itself ends in a prefix is seen by the second pass.
    EXPECT_EQ(zamenjave(QStringLiteral("x vrba.t"), QStringLiteral("SQL"), QStringLiteral("A FAKTUR"), QStringLiteral("F2")),
              QStringLiteral("x A F2.t"));
}

TEST(Zamenjave, OtherModeUsesABlank)
{
    EXPECT_EQ(zamenjave(QStringLiteral("grant x to vrba vrba.t"), QStringLiteral("X"), QStringLiteral("V2"),
                        QStringLiteral("F2")),
              QStringLiteral("grant x to V2 vrba.t"));
}

}  // namespace
