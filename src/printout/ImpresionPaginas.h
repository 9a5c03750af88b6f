#pragma once
// The page set of a printout, built from the application form: the sixteen page templates filled
// from the form's controls, the personnel pages computed from the staff and dedication tables, and
// the pages of every participant filled from its annex in the application data document.
//
// The build reads the form and the participant frame only through the read interface and writes
// only the form's hidden work controls of the personnel pages (IEspacioTrabajo), so it runs as
// well over plain maps in the tests as over the real form (Impresion.cpp).
#include "common/ULecturaFormulario.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TXMLQORVAS;

// The templates, in the order they are deciphered.
enum class TPlantilla {
    Pag1,
    Pag2_4,
    Pag5,
    Pag5emp,
    Pag6,
    Pag61,
    Pag7,
    Pag8,
    Pag9_15,
    Pag10,
    Pag15,
    Pag12_14,
    Pag12_14_2,
    Personal,
    Pag16,
    Pag17,
};
constexpr int kNumPlantillas = 16;
using TTextosPlantillas = std::array<QString, kNumPlantillas>;

// The file stem of a template ("ZERIVA18_formulari_pag1").
QString StemPlantilla(TPlantilla p);
// Deciphers every template of the folder (stem + ".bd") into its plain copy (stem + ".xml") and
// reads the copies (Windows-1252). A missing or unreadable file raises std::runtime_error.
TTextosPlantillas CargarPlantillas(const QString& carpeta);
// Deletes the plain copies; missing ones are passed over.
void BorrarCopiasPlantillas(const QString& carpeta);

// The form's work controls of the personnel pages: grids gridImp, gridImp2, gridImp3, the memo
// curriculum and the edits tot1 to tot4.
class IEspacioTrabajo {
public:
    virtual ~IEspacioTrabajo() = default;
    virtual void VaciarGrid(const QString& grid) = 0;  // back to one blank row
    virtual void AnyadirFila(const QString& grid, const QStringList& valores) = 0;
    virtual void AsignarTexto(const QString& control, const QString& texto) = 0;  // an edit or the memo
};

struct TOrigenImpresion {
    const ILecturaFormulario& Form;
    const ILecturaFormulario& Frame;  // the participant frame: component kinds, the size list
    IEspacioTrabajo& Trabajo;
    QDomElement Datos;        // "datos" of the application data document, read only
    QString CodigoCabecera;   // the header's agency code
    QString CarpetaAdjuntos;  // the application's attachment folder (the project report)
    QString DocumentoEnvio;   // the submission document of page 1 (final builds)
};

struct TOpcionesImpresion {
    bool Borrador = false;
    QString Codigo;          // printed on page 1; empty: the header's code
    bool SinCodigo = false;  // an application whose code was formed locally
};

// The filled page set. Raises std::runtime_error (a non-numeric amount raises EConvertError
// "1001", a zero project duration a readable text).
std::unique_ptr<TXMLQORVAS> GenerarPaginas(const TTextosPlantillas& plantillas, const TOrigenImpresion& origen,
                                           const TOpcionesImpresion& opciones);

// A staff member's dedication, as the personnel page prints it: per activity its role, hours and
// share of the member's yearly hours over the project's duration.
struct TDedicacion {
    QList<QStringList> Filas;  // activity, role, hours, percentage
    QString Horas;             // the totals
    QString Porcentaje;
};
// Rows are the tables' data rows, laid out as the data description has them: `dedicacion` a
// dedication table's (dpc), `roles` a role table's (rolActivitat), `persona` a staff table's row
// (per); `actividades` the activity identifiers.
TDedicacion CalcularDedicacion(const QStringList& persona, const QStringList& actividades, const QList<QStringList>& dedicacion,
                               const QList<QStringList>& roles, const QString& duracion);
// The same for every member of a staff table: the dedication and role rows are grouped by person
// once, so each member costs in proportion to their own rows.
class TDedicaciones {
public:
    TDedicaciones(const QStringList& actividades, const QList<QStringList>& dedicacion, const QList<QStringList>& roles);
    TDedicacion De(const QStringList& persona, const QString& duracion) const;

private:
    struct TFilasPersona {
        QList<qsizetype> Dedicacion, Roles;  // the person's rows, in table order
    };
    QStringList FActividades;
    QList<QStringList> FDedicacion, FRoles;
    QHash<QString, QList<qsizetype>> FPosiciones;  // where each activity stands in FActividades
    QHash<QString, TFilasPersona> FPorPersona;
};

// The fourteen templates a printout tests before it starts, in their order: the first that the
// folder lacks (its file name), or empty when all are there.
QString PrimeraPlantillaAusente(const QString& carpeta);
// The error text a printout shows for it.
QString MensajePlantillaAusente(const QString& fichero);
