// zvt-install DIR [--demo source|target|multi] [--password PW] [--force]
//
// Creates an embedded installation of the served system in DIR: the schemas VRBA, FAKTUR and
// LUNA_UTIL (with VRBA2 and FAKTUR2 for the multi demo), optionally filled with demo data.
// Exit status 0 when the installation was created, 1 when it was not.
#include "tools/zvt-install/ServedInstaller.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Prints the problem, when there is one, then the usage text to stderr, and returns 1, the exit
// status for a refused command line.
int usage(const QString &problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "zvt-install: %s\n", qPrintable(problem));
    std::fprintf(stderr,
                 "usage: zvt-install DIR [--demo source|target|multi] [--password PW] [--force]\n"
                 "  DIR          the installation directory, e.g. databases/ZVTSOURCE\n"
                 "  --demo       load demo data (source, target, or two installations: multi)\n"
                 "  --password   password of every account (default DEMO)\n"
                 "  --force      replace an installation already in DIR\n"
                 "The scripts come from ZVT_SERVED, else the served folder of the source tree.\n");
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name. Arguments are read in order; the first one not starting with -- is
    // the directory, and a second such word is refused.
    const QStringList args = app.arguments().mid(1);
    zvt::served::InstallOptions o;
    try {
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args[i];
            // Takes the next argument as the option's value and moves i past it, so the value is
            // not read again as an argument; a missing value throws, and the catch below turns
            // that into the usage text.
            auto value = [&]() -> QString {
                if (i + 1 >= args.size())
                    throw zvt::served::InstallError(QStringLiteral("%1 needs a value").arg(a));
                return args[++i];
            };
            if (a == QLatin1String("--demo"))
                o.demo = zvt::served::demoFromName(value());
            else if (a == QLatin1String("--password"))
                o.password = value();
            else if (a == QLatin1String("--force"))
                o.force = true;
            else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
                return usage(QString()), 0;
            else if (a.startsWith(QLatin1String("--")))
                return usage(QStringLiteral("unknown option %1").arg(a));
            else if (o.directory.isEmpty())
                o.directory = a;
            else
                return usage(QStringLiteral("more than one directory given (%1)").arg(a));
        }
    } catch (const zvt::served::InstallError &e) {
        // Also reached for an unknown --demo name, which demoFromName throws.
        return usage(e.message());
    }
    if (o.directory.isEmpty())
        return usage(QStringLiteral("no installation directory given"));
    try {
        zvt::served::install(o);
    } catch (const zvt::served::InstallError &e) {
        std::fprintf(stderr, "zvt-install: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zvt-install: %s\n", e.what());
        return 1;
    }
    std::printf("Installation created in %s\n", qPrintable(o.directory));
    return 0;
}
