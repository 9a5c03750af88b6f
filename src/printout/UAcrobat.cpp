/*
 * Looks for an installed PDF reader through a registry-like key source and warns the user in a
 * modal notice when none is found or when the version found begins with 6. ComprobarAcrobat drives
 * this: VersionAcrobat fills a path and a version from the source that FuenteLectorPDF supplies,
 * and an empty path means no reader. The default source presents the desktop's registered reader
 * as one registry key, so the search needs no branch of its own for it. The key source, opener,
 * beep and update action are process-wide hooks; the first three have a default when unset, while
 * the update action then does nothing.
 */
#include "printout/UAcrobat.h"

#include "common/UUtilShell.h"
#include "common/UUtilidades.h"
#include "common/UutilsRegistre.h"
#include "platform/ModalForms.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr TRaizRegistro HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;
using namespace claves_lector_pdf;

// An absent value reads as an empty string, which the search treats as no path or no program name.
QString Texto(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

// The greatest of the sub-key names that beat the version, in the order listed; raises when the key
// has no sub-keys (the search then ends with no reader).
QString VersionMayor(const IRegistro& claves, const QString& clave, QString version) {
    const std::optional<QStringList> subclaves = claves.Subclaves(HKLM, clave);
    if (!subclaves) throw std::runtime_error("sin subclaves");
    // The version passed in is the floor: with "0.0" and sub-keys 5.0, 7.0, 6.0 the result moves
    // to 5.0, then 7.0, and stays there. When no name beats the floor, the floor itself comes back
    // and the caller builds its key from it.
    for (const QString& s : *subclaves)
        if (CompararVersiones(s, version) == 1) version = s;
    return version;
}

std::shared_ptr<IRegistro> g_fuente;
std::function<void()> g_configurar;
std::function<void(const QString&)> g_abridor;
std::function<void()> g_pitido;

// The desktop's reader put as the registered reader's key: its "Path" is the desktop entry's folder
// and its default value the entry itself, so that the location found is the entry's file.
class TRegistroLectorLinux : public IRegistro {
public:
    TRegistroLectorLinux(std::function<QString()> xdgMime, QStringList carpetas)
        : FXdgMime(std::move(xdgMime)), FCarpetas(std::move(carpetas)) {}
    bool ExisteClave(TRaizRegistro raiz, const QString& clave) const override {
        // The root and key are compared first, so the desktop is searched only for the one key
        // this source can hold.
        return raiz == HKLM && EsClave(clave) && !Entrada().isEmpty();
    }
    QVariant LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const override {
        if (raiz != HKLM || !EsClave(clave)) return {};
        const QString entrada = Entrada();
        if (entrada.isEmpty()) return {};
        // An empty name asks for the key's default value, as in the Windows registry.
        if (nombre.isEmpty()) return entrada;
        // The closing slash is needed because VersionAcrobat joins "Path" and the program name
        // without adding a separator.
        if (nombre.compare(QLatin1String("Path"), Qt::CaseInsensitive) == 0)
            return QFileInfo(entrada).absolutePath() + QLatin1Char('/');
        return {};
    }
    // No key lists sub-keys here, so VersionMayor would raise on this source; the App Paths branch
    // of the search never asks for them.
    std::optional<QStringList> Subclaves(TRaizRegistro, const QString&) const override { return std::nullopt; }

private:
    static bool EsClave(QString clave) {
        while (clave.startsWith(QLatin1Char('\\'))) clave.remove(0, 1);
        while (clave.endsWith(QLatin1Char('\\'))) clave.chop(1);
        // The argument has lost its outer backslashes, so the constant is compared without its
        // first character. Letter case is ignored, as registry key names do.
        return clave.compare(kAppPaths.mid(1), Qt::CaseInsensitive) == 0;
    }
    // The search runs again on each call and nothing is cached, so a reader registered while the
    // program runs is found by the next query.
    QString Entrada() const {
        const std::optional<TLectorPDF> lector = BuscarLectorPDF(FXdgMime, FCarpetas);
        return lector ? lector->Entrada : QString();
    }
    std::function<QString()> FXdgMime;
    QStringList FCarpetas;
};

}  // namespace

// ---- TFAcrobat ----------------------------------------------------------------------------------

TFAcrobat::TFAcrobat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAcrobat"));
    setWindowTitle(QStringLiteral("Avís: Acrobat "));
    // No title-bar buttons: the notice ends through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(520, 300);
    auto* l = new QVBoxLayout(this);
    ayuda = new QTextBrowser(this);
    ayuda->setObjectName(QStringLiteral("ayuda"));
    l->addWidget(ayuda);
    auto* botones = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Seguir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Actualitzar Acrobat"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    l->addLayout(botones);
    connect(BitBtn1, &QPushButton::clicked, this, &TFAcrobat::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFAcrobat::BitBtn2Click);
}

void TFAcrobat::BitBtn1Click() { done(Ok); }

void SetConfigurarImpresion(std::function<void()> accion) { g_configurar = std::move(accion); }
void ConfigurarImpresion() {
    if (g_configurar) g_configurar();
}

void TFAcrobat::BitBtn2Click() {
    // The action runs while the notice is still open; the notice closes with Abort only once it
    // returns.
    ConfigurarImpresion();
    done(Abort);
}

void TFAcrobat::Rellenar(const QStringList& parrafos) { EscribirParrafos(ayuda, parrafos); }

void EscribirParrafos(QTextBrowser* vista, const QStringList& parrafos) {
    vista->clear();
    QTextCursor c(vista->document());
    for (qsizetype i = 0; i < parrafos.size(); ++i) {
        // A cleared document already holds one empty block, which takes the first string. A block
        // is added only between strings, so three strings give three paragraphs and an empty
        // string shows as a blank line.
        if (i > 0) c.insertBlock();
        c.insertText(parrafos.at(i));
    }
    // Brings the view back to the top, since the text was inserted from there downwards.
    vista->moveCursor(QTextCursor::Start);
}

// ---- The search ---------------------------------------------------------------------------------

void VersionAcrobat(QString& version, QString& ruta, const IRegistro& claves) {
    // The incoming version is the floor for the sub-key comparison, so a caller wanting a fresh
    // search passes it empty.
    if (version.isEmpty()) version = QStringLiteral("0.0");
    ruta.clear();
    try {
        // This key settles the search even when it has no "Path": the route then stays empty and
        // the later keys are not tried. The version is left as it came, "0.0" for an empty one.
        if (claves.ExisteClave(HKLM, kAppPaths)) {
            const QString path = Texto(claves.LeerValor(HKLM, kAppPaths, QStringLiteral("Path")));
            // The program the key names (its default value), AcroRd32.exe where it names none.
            const QString programa = QFileInfo(Texto(claves.LeerValor(HKLM, kAppPaths, QString()))).fileName();
            if (!path.isEmpty()) ruta = path + (programa.isEmpty() ? kPrograma : programa);
            return;
        }
        if (claves.ExisteClave(HKLM, kReader)) {
            // The highest sub-key names the branch to read: for 7.0 the path comes from the
            // 7.0\Installer key, and "Reader/" plus the program name is appended to it.
            version = VersionMayor(claves, kReader, version);
            const QString path = Texto(claves.LeerValor(
                HKLM, kReader + QLatin1Char('\\') + version + QStringLiteral("\\Installer"), QStringLiteral("Path")));
            if (!path.isEmpty()) ruta = path + QStringLiteral("Reader/") + kPrograma;
            return;
        }
        // Both keys must exist, as the version is taken from the sub-keys of one and the install
        // path is read under the other.
        if (claves.ExisteClave(HKLM, kAcrobat) && claves.ExisteClave(HKLM, kAdobeAcrobat)) {
            version = VersionMayor(claves, kAcrobat, version);
            const QString instalado = Texto(claves.LeerValor(
                HKLM, kAdobeAcrobat + QLatin1Char('\\') + version + QStringLiteral("\\InstallPath"), QString()));
            // This is a marker, not a file path; ComprobarAcrobat compares against it to name the
            // right product in the notice.
            if (!instalado.isEmpty()) ruta = QStringLiteral("acrobat");
        }
    } catch (...) {
        // Any failure counts as no reader found. The version may already have been raised by then,
        // so callers must judge by the route alone.
        ruta.clear();
    }
}

// The temporary shared pointer lives until the call ends, so the source outlasts the search even
// when nothing else holds it.
void VersionAcrobat(QString& version, QString& ruta) { VersionAcrobat(version, ruta, *FuenteLectorPDF()); }

int ComprobarAcrobat(QString& ruta, QString& version) {
    TFAcrobat aviso;
    aviso.ayuda->clear();
    VersionAcrobat(version, ruta);
    // Returns without showing the notice; both arguments still carry what the search found.
    if (!ruta.isEmpty() && !version.startsWith(QLatin1Char('6'))) return TFAcrobat::Ninguno;
    if (!ruta.isEmpty()) {
        const QString producto = ruta == QLatin1String("acrobat") ? QStringLiteral(" de l'Adobe Acrobat ©, ")
                                                                  : QStringLiteral(" de l'Adobe Acrobat Reader ©, ");
        aviso.Rellenar(
            {QString(),
             QStringLiteral("Vostè disposa de la versió ") + version + producto +
                 QStringLiteral("Seria recomanable que l'actualitzés a l'última versió de l'Adobe Acrobat Reader ©, ") +
                 QStringLiteral(
                     "doncs pot ser que apareguin camps en blanc en el PDF. Cal prémer el botó \"Actualitzar Acrobat\" ") +
                 QStringLiteral("que trobaran a l'aplicació"),
             QString(), QStringLiteral("Premi \"Seguir\" per a imprimir el formulari."),
             QStringLiteral("Premi \"Actualitzar Acrobat\", per a instal·lar-se l'última versió."), QString()});
    } else {
        aviso.Rellenar(
            {QString(),
             QStringLiteral("Vostè no disposa de l'Adobe Acrobat Reader ©, que és necessari per poder visualitzar aquests "
                            "formularis;sense aquest producte l'aplicació no pot generar els formularis. Cal prémer el botó "
                            "\"Actualitzar Acrobat\" que trobaran a l'aplicació"),
             QString(), QStringLiteral("Premi \"Seguir\" per a tornar al formulari."),
             QStringLiteral("Premi \"Actualitzar Acrobat\", per actualitzar-se a l'última versió."), QString()});
    }
    const int r = plat::execModal(&aviso);
    // Escape or a window manager's close count as "&Seguir", the notice's default button.
    return r == TFAcrobat::Abort ? TFAcrobat::Abort : TFAcrobat::Ok;
}

// ---- Key source, opener, beep -------------------------------------------------------------------

std::shared_ptr<IRegistro> CrearFuenteLectorLinux(std::function<QString()> xdgMime, QStringList carpetas) {
    return std::make_shared<TRegistroLectorLinux>(std::move(xdgMime), std::move(carpetas));
}

// A source set through SetFuenteLectorPDF wins; setting a null one restores the desktop search.
// The default is built anew per call and is not stored in g_fuente.
std::shared_ptr<IRegistro> FuenteLectorPDF() {
    if (g_fuente) return g_fuente;
    QStringList carpetas = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return CrearFuenteLectorLinux(ConsultarXdgMime, carpetas);
}
void SetFuenteLectorPDF(std::shared_ptr<IRegistro> fuente) { g_fuente = std::move(fuente); }

void AbrirPDF(const QString& fichero) {
    // The replacement opener receives the plain file name, while the desktop needs a URL;
    // fromLocalFile makes one that copes with spaces and other special characters.
    if (g_abridor) g_abridor(fichero);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(fichero));
}
void SetAbridorPDF(std::function<void(const QString&)> abridor) { g_abridor = std::move(abridor); }

void Pitido() {
    if (g_pitido) g_pitido();
    else QApplication::beep();
}
void SetPitido(std::function<void()> pitido) { g_pitido = std::move(pitido); }
