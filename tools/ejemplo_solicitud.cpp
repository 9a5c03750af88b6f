// Writes a complete application, one that the whole-application check passes, into a program
// folder's applications folder, so that the send road can be tried by hand against the agency
// stand-in (`make ejemplo`, then `make agencia`). It is filled through the real form exactly as the
// tests' valid application is, in a temporary program folder, then copied with its attachments.
//   ZERIVA_EJEMPLO_DESTI=build/bin ejemplo_solicitud        (name: ZERIVA_EJEMPLO_NOM, "Exemple")
#include "form/FormularioZEMVOPrueba.h"
#include "form/SolicitudValidaPrueba.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

struct Ejemplo : FormularioPrueba {};

// Copies a file or a folder's files (one level: the attachments) to the destination.
bool Copiar(const QString& origen, const QString& destino) {
    if (QFileInfo(origen).isDir()) {
        if (!QDir().mkpath(destino)) return false;
        for (const QFileInfo& f : QDir(origen).entryInfoList(QDir::Files))
            if (!QFile::copy(f.filePath(), destino + QLatin1Char('/') + f.fileName())) return false;
        return true;
    }
    return QFile::copy(origen, destino);
}

}  // namespace

TEST_F(Ejemplo, WritesTheCompleteApplication) {
    const QString desti = qEnvironmentVariable("ZERIVA_EJEMPLO_DESTI");
    const QString nom = qEnvironmentVariable("ZERIVA_EJEMPLO_NOM", QStringLiteral("Exemple"));
    ASSERT_FALSE(desti.isEmpty()) << "ZERIVA_EJEMPLO_DESTI: the program folder to write into";
    const QString carpetaDesti = QDir(desti).filePath(QStringLiteral("Sol·licituds"));
    const QString fichero = nom + QStringLiteral(".tvk");
    // An application of the user's with that name is never replaced; `make ejemplo` shows only the
    // lines that begin with "ejemplo:".
    if (QFileInfo::exists(QDir(carpetaDesti).filePath(fichero))) {
        std::printf("ejemplo: %s already exists: give another name (make ejemplo EJEMPLO_NOM=...)\n",
                    QDir(carpetaDesti).filePath(fichero).toLocal8Bit().constData());
        FAIL();
    }

    solicitud_valida::PrepararCarpeta(carpeta);
    Crear(nom);
    TFZEMVO* f = Abrir(nom);
    ASSERT_TRUE(f);
    {
        MessageRecorder cap;
        cap.answer(plat::MsgResult::Ok);
        solicitud_valida::Omplir(f);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(Validar(f), std::vector<Fila>{});
    w->Accion(QStringLiteral("Guardar"))->trigger();
    {
        MessageRecorder rec;
        Cerrar(f, rec);
    }
    ASSERT_TRUE(QDir().mkpath(carpetaDesti));
    ASSERT_TRUE(Copiar(RutaFicheroSolicitud(nom), QDir(carpetaDesti).filePath(fichero)));
    ASSERT_TRUE(Copiar(CarpetaSolicitud(nom), QDir(carpetaDesti).filePath(nom)));
    std::printf("ejemplo: %s written with its attachments\n", QDir(carpetaDesti).filePath(fichero).toLocal8Bit().constData());
}
