// The atomic file writer, with and without the disk sync: the file is replaced whole or not at all,
// keeps its permissions, and no temporary file stays behind.
#include "platform/EscrituraAtomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t Inodo(const QString& ruta) {
    struct stat st {};
    ::lstat(QFile::encodeName(ruta).constData(), &st);
    return st.st_ino;
}

mode_t Modo(const QString& ruta) {
    struct stat st {};
    ::stat(QFile::encodeName(ruta).constData(), &st);
    return st.st_mode & 07777;
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void Escribir(const QString& ruta, const QByteArray& b, mode_t modo) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    ::chmod(QFile::encodeName(ruta).constData(), modo);
}

// A device that takes a few bytes and then fails, as a full disk does.
class DiscoPle : public QIODevice {
public:
    explicit DiscoPle(QIODevice& f) : f_(f) {
        open(QIODevice::WriteOnly);
        setErrorString(QStringLiteral("disc ple"));
    }
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override {
        f_.write(d, std::min<qint64>(n, 3));
        return -1;
    }

private:
    QIODevice& f_;
};

const bool kModos[] = {true, false};

}  // namespace

TEST(EscrituraAtomica, ReplacesTheFileWholeKeepingItsPermissionsAndLeavesNothingBeside) {
    const mode_t mascara = ::umask(022);
    ::umask(mascara);
    for (const bool sincronizar : kModos) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Sol·licitud.tvk"));
        plat::TOpcionesEscritura o;
        o.Sincronizar = sincronizar;
        QString motivo;
        // A new file gets the usual permissions.
        ASSERT_TRUE(plat::EscribirAtomico(ruta, "primer", o, &motivo)) << motivo.toStdString();
        EXPECT_EQ(Leer(ruta), "primer");
        EXPECT_EQ(Modo(ruta), 0666 & ~mascara) << sincronizar;
        // A replaced one keeps its own.
        ::chmod(QFile::encodeName(ruta).constData(), 0640);
        ASSERT_TRUE(plat::EscribirAtomico(ruta, QByteArray(100000, 'x'), o, &motivo));
        EXPECT_EQ(Leer(ruta), QByteArray(100000, 'x'));
        EXPECT_EQ(Modo(ruta), mode_t(0640)) << sincronizar;
        // An empty content is a content.
        ASSERT_TRUE(plat::EscribirAtomico(ruta, QByteArray(), o, &motivo));
        EXPECT_EQ(Leer(ruta), QByteArray());
        // Owner only, new or replaced.
        o.SoloPropietario = true;
        const QString privat = dir.filePath(QStringLiteral("conf.bd"));
        ASSERT_TRUE(plat::EscribirAtomico(privat, "a", o));
        EXPECT_EQ(Modo(privat), mode_t(0600));
        ::chmod(QFile::encodeName(privat).constData(), 0644);
        ASSERT_TRUE(plat::EscribirAtomico(privat, "b", o));
        EXPECT_EQ(Modo(privat), mode_t(0600));
        EXPECT_EQ(Leer(privat), "b");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
                  (QStringList{QStringLiteral("conf.bd"), QStringLiteral("Sol·licitud.tvk")}))
            << sincronizar;
    }
}

TEST(EscrituraAtomica, AFailureLeavesTheFileAsItWasWithTheSystemsReason) {
    for (const bool sincronizar : kModos) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("plantilla.xml"));
        Escribir(ruta, "anterior", 0644);
        plat::TOpcionesEscritura o;
        o.Sincronizar = sincronizar;
        o.Dispositivo = [](QIODevice& f) { return std::make_unique<DiscoPle>(f); };
        QString motivo;
        EXPECT_FALSE(plat::EscribirAtomico(ruta, "nou contingut", o, &motivo));
        EXPECT_EQ(motivo, QStringLiteral("disc ple"));
        EXPECT_EQ(Leer(ruta), "anterior");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
                  QStringList{QStringLiteral("plantilla.xml")})
            << sincronizar;

        // A folder that does not exist: the reason the system gives, in the thrown message too.
        const QString perduda = dir.filePath(QStringLiteral("no/hi/es.xml"));
        o.Dispositivo = nullptr;
        EXPECT_FALSE(plat::EscribirAtomico(perduda, "x", o, &motivo));
        EXPECT_FALSE(motivo.isEmpty());
        try {
            EscribirFicheroAtomico(perduda, "x", o);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), "No s'ha pogut escriure el fitxer " + perduda + ": " + motivo);
        }
        EXPECT_FALSE(QFile::exists(perduda));
    }
}

// Asked to keep an equal file, the writer leaves a regular file of ours that holds exactly the bytes
// and has the permissions a write would give; anything else is written as without the option, and
// every case ends as a write without it ends.
TEST(EscrituraAtomica, AnEqualFileIsKeptAndAnyOtherWrittenAsWithoutTheOption) {
    struct Caso {
        const char* nombre;
        QByteArray antes;  // the file's bytes before the write
        mode_t modo;
        bool soloPropietario;
        enum { Fichero, Enlace, DosNombres } forma;
        bool conservado;
    };
    const Caso casos[] = {
        {"equal", "plantilla", 0644, false, Caso::Fichero, true},
        {"equal, owner only", "plantilla", 0600, true, Caso::Fichero, true},
        {"equal, readable by others but owner only asked", "plantilla", 0644, true, Caso::Fichero, false},
        {"same length, other bytes", "plantillb", 0644, false, Caso::Fichero, false},
        {"shorter", "plantill", 0644, false, Caso::Fichero, false},
        {"longer", "plantillas", 0644, false, Caso::Fichero, false},
        {"empty", "", 0644, false, Caso::Fichero, false},
        {"a link to an equal file", "plantilla", 0644, false, Caso::Enlace, false},
        {"an equal file under two names", "plantilla", 0644, false, Caso::DosNombres, false},
    };
    struct Estado {
        QByteArray bytes, otra;
        bool enlace;
        mode_t modo;
        bool operator==(const Estado&) const = default;
    };
    for (const bool sincronizar : kModos)
        for (const Caso& c : casos) {
            Estado final[2];
            for (const bool conservar : {true, false}) {
                QTemporaryDir dir;
                const QString ruta = dir.filePath(QStringLiteral("pag1.xml"));
                const QString otra = dir.filePath(QStringLiteral("otra"));
                if (c.forma == Caso::Fichero) {
                    Escribir(ruta, c.antes, c.modo);
                } else {
                    Escribir(otra, c.antes, c.modo);
                    if (c.forma == Caso::Enlace) {
                        ASSERT_TRUE(QFile::link(otra, ruta));
                    } else {
                        ASSERT_EQ(::link(QFile::encodeName(otra).constData(), QFile::encodeName(ruta).constData()), 0);
                    }
                }
                const ino_t inodo = Inodo(ruta);
                plat::TOpcionesEscritura o;
                o.Sincronizar = sincronizar;
                o.SoloPropietario = c.soloPropietario;
                o.ConservarIgual = conservar;
                QString motivo;
                ASSERT_TRUE(plat::EscribirAtomico(ruta, "plantilla", o, &motivo)) << motivo.toStdString();
                EXPECT_EQ(Leer(ruta), "plantilla") << c.nombre;
                // (The writer that syncs writes through a link: the link itself stays either way.)
                if (conservar && c.forma != Caso::Enlace) {
                    EXPECT_EQ(Inodo(ruta) == inodo, c.conservado) << c.nombre << " " << sincronizar;
                }
                final[conservar] = {Leer(ruta), Leer(otra), QFileInfo(ruta).isSymLink(), Modo(ruta)};
            }
            EXPECT_TRUE(final[0] == final[1]) << c.nombre << " " << sincronizar;
        }
}
