#pragma once
// What the printout's and the report's tests share: a Java launcher that the look-up finds (the
// fake converter, or a script playing the attaching tool), a PDF reader as the desktop would
// report it, and the opener and the beep recorded instead of run.
#include "common/UutilsRegistre.h"
#include "printout/UAcrobat.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct EntornoImpresion {
    QTemporaryDir javaHome;
    QTemporaryDir registro;  // what the fake launcher records
    QStringList abiertos;
    int pitidos = 0;

    // `lanzador` is the program the Java look-up answers with.
    explicit EntornoImpresion(const QString& lanzador) {
        QDir(javaHome.path()).mkpath(QStringLiteral("bin"));
        QFile::link(lanzador, javaHome.filePath(QStringLiteral("bin/java")));
        auto java = std::make_shared<TRegistroMemoria>();
        java->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE,
                         QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8.0"), QStringLiteral("JavaHome"),
                         javaHome.path());
        EstablecerRegistro(java);
        Lector(QStringLiteral("7.0"));
        SetAbridorPDF([this](const QString& f) { abiertos << f; });
        SetPitido([this] { ++pitidos; });
        qputenv("FAKE_JAVA_OUT", registro.path().toLocal8Bit());
    }
    ~EntornoImpresion() {
        EstablecerRegistro(nullptr);
        SetFuenteLectorPDF(nullptr);
        SetAbridorPDF({});
        SetPitido({});
        for (const char* v : {"FAKE_JAVA_OUT", "FAKE_JAVA_RESPUESTA", "FAKE_JAVA_ESPERA", "FAKE_TRESIL", "FAKE_JAVA_FALLA"})
            qunsetenv(v);
    }
    // No Java at all: the runtime's key holds no version.
    void SinJava() {
        auto r = std::make_shared<TRegistroMemoria>();
        r->CrearClave(TRaizRegistro::HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment"));
        EstablecerRegistro(r);
    }
    // A reader of that version (registered with its version), or none for an empty text.
    void Lector(const QString& version) {
        auto r = std::make_shared<TRegistroMemoria>();
        if (!version.isEmpty()) {
            const QString clave =
                QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader\\") + version + QStringLiteral("\\Installer");
            r->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE, clave, QStringLiteral("Path"), QStringLiteral("/opt/lector/"));
        }
        SetFuenteLectorPDF(r);
    }
    // The shipped page templates and converter folder of the build, for runs of the real tools.
    static void CopiarConversor(const testing_support::TempProgramFolder& carpeta) {
        for (const QString& d : {QStringLiteral("Plantillas"), QStringLiteral("java")}) {
            const QDir origen(QStringLiteral(ZERIVA_BIN_DIR "/") + d);
            for (const QString& n : origen.entryList(QDir::Files)) carpeta.copyFromBuild(d + QLatin1Char('/') + n);
        }
        QFile::setPermissions(carpeta.file(QStringLiteral("java/zeriva_conversor")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(carpeta.file(QStringLiteral("java/temporals")));
    }
    QString leer(const QString& relativo) const {
        QFile f(QDir(registro.path()).filePath(relativo));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
