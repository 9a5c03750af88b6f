#pragma once
// The Memòria page's project report: attaching one PDF of at most 15 MB into the application's
// attachment folder under a cleaned name (after the Java attaching tool, or the PDF library, has
// read it), viewing it and removing it. The name is kept in `ruta` and stored like every field.
#include "framework/PBEditEx.h"
#include "subforms/AsasControl.h"

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class IFormularioImpresion;
class TCancelacion;
class TFSolicitud;

namespace memoria {

inline constexpr qint64 kTamanoMaximo = 15 * 1024 * 1024;

// The name the report is attached under: the chosen name without its last four characters, keeping
// ASCII letters and digits, the accented vowels à á ä è é ë ... as plain ones, the rest dropped;
// then the extension from the last ".".
QString NombreLimpio(const QString& nombre);
// Whether a chosen file's name ends in ".pdf" or ".PDF".
bool EsNombrePDF(const QString& fichero);
// The file's size; none when it is no plain file or cannot be opened for reading.
std::optional<qint64> TamanoFichero(const QString& fichero);
// Whether the PDF library reads the file.
bool PDFValido(const QString& fichero);

// What the attaching tool said of a file: an error report or an empty output is a refusal, an
// output a pass; neither (a tool that did not run) says nothing.
enum class TPruebaTresil { Valido, Invalido, Indeterminado };
// The tool's arguments, for the launcher run in the converter folder.
QStringList ArgumentosTresil(const QString& memoriaJava, const QString& salida, const QString& elegido, const QString& copia);
// Runs the tool on a copy of the file, every test file in a private temporary folder, for at most
// the converter's step time. Raises "Error ejecutando comando." when the launcher cannot be started
// and EEsperaCancelada when the run was cancelled.
TPruebaTresil ProbarTresil(const QString& java, const QString& elegido, const TCancelacion* cancelacion = nullptr);

}  // namespace memoria

// What the report's commands reach of their form, which implements it: the form itself (its
// components, the save), the form as the printout's wait window holds it, and its attachment folder.
class IFormularioMemoria {
public:
    virtual ~IFormularioMemoria() = default;
    virtual TFSolicitud& FormularioBase() = 0;
    virtual IFormularioImpresion& FormularioImpresion() = 0;
    // The attachment folder, or empty when the application's name gives none.
    virtual QString CarpetaAdjuntos() const = 0;
};

// The page's three commands over the form; a child of the form, made once its controls exist.
class TMemoriaAdjunta : public QObject {
    Q_OBJECT
public:
    explicit TMemoriaAdjunta(IFormularioMemoria& form);
    void bt_rutaClick();
    void bt_visorClick();
    void BitBtn3Click();

private:
    void Adjuntar(const QString& elegido);
    IFormularioMemoria& F;
    TFSolicitud& FBase;
    TAsas FAsas;
    TAsa<TPBEditEx> Fruta{FAsas, "ruta"}, Frutacodificada{FAsas, "rutacodificada"};
    TAsa<QAbstractButton> Fbt_ruta{FAsas, "bt_ruta"}, Fbt_visor{FAsas, "bt_visor"}, FBitBtn3{FAsas, "BitBtn3"};
};
