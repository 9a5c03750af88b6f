/*
 * Checks a chosen PDF, copies it into the application's attachment folder and records its cleaned
 * name in the form. A click reaches bt_rutaClick, which asks for a file and hands it to Adjuntar;
 * there the free functions of memoria test its name, size and content before anything is copied.
 * The folder and the `ruta` field are the shared state: viewing and removing look the field's name
 * up in the folder through FicheroAdjunto. The constructor must bind the control handles before a
 * command uses them.
 */
#include "form/MemoriaAdjunta.h"

#include "common/UBuscarJava.h"
#include "common/UUtilShell.h"
#include "form/CarpetaAdjuntos.h"
#include "framework/PBEditEx.h"
#include "framework/UFSolicitud.h"
#include "pdf/ULibPDF.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "printout/UAcrobat.h"
#include "printout/UConversor.h"
#include "printout/UServiciosImpresion.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

namespace memoria {

// Cutting four characters assumes an ending such as ".pdf", which Adjuntar has checked before
// calling. "Memòria 2020.pdf" is read as "Memòria 2020", loses the space and the accent, and
// becomes "Memoria2020.pdf"; letters outside both sets, such as ñ or ç, are dropped.
QString NombreLimpio(const QString& nombre) {
    // The two strings run in parallel: the position of an accented letter in the first picks its
    // plain vowel in the second, so both must keep the same length and order.
    static const QString kAcentos = QStringLiteral("àáäèéëìíïòóöùúüÀÁÄÈÉËÌÍÏÒÓÖÙÚÜ");
    static const QString kVocales = QStringLiteral("aaaeeeiiiooouuuAAAEEEIIIOOOUUU");
    QString r;
    for (const QChar c : nombre.left(qMax<qsizetype>(0, nombre.size() - 4))) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            r += c;
        else if (const qsizetype i = kAcentos.indexOf(c); i >= 0) r += kVocales.at(i);
    }
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? r : r + nombre.mid(punto);
}

// Case matters here: a mixed spelling such as ".Pdf" is refused.
bool EsNombrePDF(const QString& fichero) {
    return fichero.endsWith(QLatin1String(".pdf")) || fichero.endsWith(QLatin1String(".PDF"));
}

std::optional<qint64> TamanoFichero(const QString& fichero) {
    // Opening a pipe would wait for a writer, and a device never ends: only a file has a size.
    if (!QFileInfo(fichero).isFile()) return std::nullopt;
    QFile f(fichero);
    // Opening is the proof that the file can be read; an empty file still gives 0, which a caller
    // must tell from none.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.size();
}

bool PDFValido(const QString& fichero) {
    try {
        TLibPDF pdf(fichero);
        return true;
    } catch (...) {
        return false;
    }
}

// The memory option has to stand before the class name, since java passes whatever follows the
// class to the program; the last three are positional arguments of that program.
QStringList ArgumentosTresil(const QString& memoriaJava, const QString& salida, const QString& elegido, const QString& copia) {
    // As the converter's steps: the class path relative to the converter folder, joined with ':'.
    return {memoriaJava,
            QStringLiteral("-cp"),
            QStringLiteral(".:itextpdf-5.1.3.jar:itext-xtra-5.1.3.jar:Tresil2.jar:"),
            QStringLiteral("com/vornak/tresil/Main"),
            salida,
            elegido,
            copia};
}

// QTemporaryDir removes its folder when the function ends, by return or by exception, so the
// report and the output have to be examined before that.
TPruebaTresil ProbarTresil(const QString& java, const QString& elegido, const TCancelacion* cancelacion) {
    // The test's files live in a folder of their own: never beside the user's file, whose folder
    // may hold files of those names or be read-only.
    QTemporaryDir trabajo;
    if (!trabajo.isValid()) throw std::runtime_error("No s'ha pogut crear la carpeta temporal de la prova.");
    const QString nombre = QFileInfo(elegido).fileName();
    const QString copia = trabajo.filePath(QStringLiteral("pdf_") + nombre);
    const QString salida = trabajo.filePath(QStringLiteral("tmp_") + nombre);
    const QString informe = salida + QStringLiteral(".txt");
    QFile::copy(elegido, copia);
    const TFinProceso fin = EjecutarYEsperar(java, ArgumentosTresil(OpcionMemoria(), salida, elegido, copia),
                                             plat::programPath(QStringLiteral("java/")), {LimitePasoJava(), cancelacion});
    // A tool that failed, was killed or hung has said no; the PDF library has the last word.
    if (QFileInfo::exists(informe) || !fin.Correcto()) return TPruebaTresil::Invalido;
    const QFileInfo out(salida);
    if (!out.exists()) return TPruebaTresil::Indeterminado;
    return out.size() == 0 ? TPruebaTresil::Invalido : TPruebaTresil::Valido;
}

}  // namespace memoria

namespace {
const char* const kNoExiste = "L'arxiu a adjuntat no existeix.";

// The attached report's file in the folder, as it is spelt on disk; empty when there is none.
QString FicheroAdjunto(const QString& carpeta, const QString& ruta) {
    for (const QString& f : adjuntos::Ficheros(carpeta))
        if (adjuntos::EsElAdjunto(f, ruta)) return QDir(carpeta).filePath(f);
    return QString();
}
}  // namespace

TMemoriaAdjunta::TMemoriaAdjunta(IFormularioMemoria& form)
    : QObject(&form.FormularioBase()), F(form), FBase(form.FormularioBase()) {
    // Binds the handles before the loop below calls Control() on the buttons and uses the result
    // without a null test.
    FAsas.Exigir(
        "TMemoriaAdjunta", [this](const QString& n, TAmbitoTabla) { return FBase.BuscarComponente(n); },
        [this](QObject* o) { return FBase.Componentes().CampoDe(o); });
    const struct {
        const TAsa<QAbstractButton>* boton;
        const char* pista;
        void (TMemoriaAdjunta::*accion)();
    } botones[] = {
        {&Fbt_ruta, "Buscar arxiu", &TMemoriaAdjunta::bt_rutaClick},
        {&Fbt_visor, "Visualitzar arxiu", &TMemoriaAdjunta::bt_visorClick},
        {&FBitBtn3, "Suprimir arxiu", &TMemoriaAdjunta::BitBtn3Click},
    };
    for (const auto& b : botones) {
        QAbstractButton* boton = b.boton->Control();
        boton->setToolTip(QString::fromUtf8(b.pista));
        // The member pointer is captured by value because `botones` is gone once the constructor
        // returns; `this` as context ends the connection together with this object.
        connect(boton, &QAbstractButton::clicked, this, [this, accion = b.accion] { (this->*accion)(); });
    }
}

void TMemoriaAdjunta::bt_rutaClick() {
    TPBEditEx* ruta = Fruta.Control();
    if (!ruta) return;
    const QString elegido =
        plat::getOpenFileName(&FBase, QString(), adjuntos::NombreFichero(ruta->text()), QStringLiteral("Fitxer PDF (*.pdf)"));
    if (elegido.isEmpty()) return;
    Adjuntar(elegido);
}

// Each refusal returns before the copy, so the field and the stored application change only once
// the file is in place.
void TMemoriaAdjunta::Adjuntar(const QString& elegido) {
    TCancelacion cancelacion;
    TEsperaImpresion espera(F.FormularioImpresion(), QStringLiteral("Adjuntant memoria..."), &cancelacion);
    const auto avisar = [&espera](const QString& texto) {
        espera.Finalizar();
        plat::information(texto);
    };
    try {
        const QString carpeta = F.CarpetaAdjuntos();
        if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
            throw std::runtime_error(QStringLiteral("No s'ha pogut crear la carpeta de l'aplicació.").toStdString());
        const QString nombre = QFileInfo(elegido).fileName();
        // Only a plain file, told before it is opened: a pipe would block the open for ever and a
        // device (a link to /dev/zero) would be read without end.
        const QFileInfo info(elegido);
        if (!memoria::EsNombrePDF(nombre) || (info.exists() && !info.isFile()))
            return avisar(QStringLiteral("El fitxer que desitja adjuntar no és un fitxer PDF."));
        // A missing file passes the test above, which asks only existing entries to be plain
        // files, and gets the same answer here as an unreadable one.
        const std::optional<qint64> tamano = memoria::TamanoFichero(elegido);
        if (!tamano)
            return avisar(
                QStringLiteral("El nom del fitxer conté caràcters especials, reanomeneu el nom del fitxer que no "
                               "contingui ni caràcters especials ni accents."));
        // The limit itself is accepted: 15 * 1024 * 1024 is 15728640 bytes, and one byte more is
        // refused.
        if (*tamano > memoria::kTamanoMaximo) return avisar(QStringLiteral("El fitxer adjuntat és més gran de 15 Mb."));
        const QString limpio = memoria::NombreLimpio(nombre);
        // Looked up under the cleaned name, so choosing "memòria.pdf" collides with an attached
        // "memoria.pdf".
        if (!FicheroAdjunto(carpeta, limpio).isEmpty())
            return avisar(QStringLiteral("El fitxer ja existeix a la carpeta de l'aplicació."));
        // A refusal needs both to say no: the library is asked only when the tool did not pass the
        // file, whether it refused it or said nothing.
        if (memoria::ProbarTresil(BuscarJava(), elegido, &cancelacion) != memoria::TPruebaTresil::Valido &&
            !memoria::PDFValido(elegido))
            return avisar(QStringLiteral("El fitxer PDF seleccionat no és vàlid"));
        espera.Finalizar();

        const QString destino = QDir(carpeta).filePath(limpio);
        // QFile::copy does not overwrite, so the name is freed first.
        QFile::remove(destino);
        if (!QFile::copy(elegido, destino)) return plat::information(QStringLiteral("No s'ha pogut afegir el fitxer."));
        Fruta.SetTexto(limpio);
        FBase.GuardarSolicitud();
        plat::information(QStringLiteral("Fitxer adjuntat correctament."));
    } catch (const EEsperaCancelada&) {
        // Stopped by the user: nothing attached, nothing to say.
    } catch (const std::exception& e) {
        espera.Finalizar();
        plat::error(QString::fromUtf8(e.what()));
    }
}

void TMemoriaAdjunta::bt_visorClick() {
    const QString fichero = Fruta ? FicheroAdjunto(F.CarpetaAdjuntos(), Fruta.Texto()) : QString();
    if (fichero.isEmpty()) {
        plat::warning(QString::fromUtf8(kNoExiste));
        return;
    }
    AbrirPDF(fichero);
}

// Looks for the file before asking anything; a declined question returns with both fields and the
// stored application unchanged.
void TMemoriaAdjunta::BitBtn3Click() {
    if (!Fruta || FicheroAdjunto(F.CarpetaAdjuntos(), Fruta.Texto()).isEmpty()) {
        plat::information(QStringLiteral("El fitxer no es troba al directori."));
        return;
    }
    if (!plat::confirmDeletion(QStringLiteral("Desitja esborrar l'arxiu adjunt?"), plat::MsgKind::Information)) return;
    Fruta.Vaciar();
    Frutacodificada.Vaciar();
    FBase.GuardarSolicitud();
    plat::information(QStringLiteral("Fitxer esborrat correctament."));
}
