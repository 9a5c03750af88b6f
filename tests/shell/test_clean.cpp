// `make clean` removes the build but keeps what the user made in the program folder under `make run`.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Fills a throwaway build folder with generated files and files a user would have made, runs the
// project's own clean target on it through the BUILD override, and requires that just the
// application A, its PDF and bin/conf.bd survive.
TEST(MakeClean, KeepsTheUsersApplicationsAndConfiguration) {
    QTemporaryDir dir;
    const QString build = dir.path() + QStringLiteral("/build");
    const QStringList ficheros = {
        QStringLiteral("CMakeCache.txt"),
        QStringLiteral("src/x.o"),
        QStringLiteral("bin/ZERIVA2018"),
        QStringLiteral("bin/Llistats/cnae.bd"),
        QStringLiteral("bin/conf.bd"),
        QStringLiteral("bin/Sol·licituds/A.tvk"),
        QStringLiteral("bin/Sol·licituds/A/informe.pdf"),
        QStringLiteral("shipped/conf.bd"),
    };
    for (const QString& f : ficheros) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(build + QLatin1Char('/') + f).path()));
        QFile out(build + QLatin1Char('/') + f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The content is the file's own relative path, so the size check at the end can tell a
        // kept conf.bd from one made anew with text of another length.
        out.write(f.toUtf8());
    }
    QProcess make;
    make.start(QStringLiteral("make"), {QStringLiteral("-s"), QStringLiteral("-C"), QStringLiteral(ZERIVA_SOURCE_DIR),
                                        QStringLiteral("clean"), QStringLiteral("BUILD=") + build});
    // The exit code means something only after the process has ended; a make that cannot start
    // also stops the test here.
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().constData();
    QStringList quedan;
    for (QDirIterator it(build, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        quedan << it.next().mid(build.size() + 1);
    // The iterator promises no order. Sorted by character code, 'S' comes before 'c' and '.'
    // before '/', which puts A.tvk first, A/informe.pdf second and conf.bd last.
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("bin/Sol·licituds/A.tvk"), QStringLiteral("bin/Sol·licituds/A/informe.pdf"),
                                   QStringLiteral("bin/conf.bd")}));
    EXPECT_EQ(QFile(build + QStringLiteral("/bin/conf.bd")).size(), QByteArray("bin/conf.bd").size());
}
