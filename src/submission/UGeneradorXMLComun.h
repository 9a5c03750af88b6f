#pragma once
// What the applicant's and the participants' parts of the submission generator share: the order
// in which an `empresa` is written, the contact cases, the other-aid and shareholder rows, the
// phase with its budget lines and the yearly indicators. Each side only says where its values come
// from (the form's controls, or the fields and stored tables of a participant annex).
#include "common/DescripcionDatos.h"
#include "submission/UXML2012.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace generador_xml {

using TFila = QStringList;
using TFilas = QList<TFila>;
// Where a company's values come from: a field's value by name (a control's text, or a field of
// an annex) and a cost table's rows by the table's name.
class IFuenteEmpresa {
public:
    virtual QString Campo(QStringView nombre) const = 0;
    virtual const TFilas& Filas(const char* tabla) const = 0;

protected:
    ~IFuenteEmpresa() = default;
};

// The cell of a row, empty past its end.
inline QString Celda(const TFila& fila, int columna) {
    return columna >= 0 && columna < fila.size() ? fila[columna] : QString();
}
inline QString Bandera(bool marcado) { return marcado ? QStringLiteral("S") : QStringLiteral("N"); }
// A memo's lines, each followed by CR LF.
QString TextoLineas(const QStringList& lineas);
// Upper case as the Windows-1252 code page has it: a character whose capital the code page lacks
// (or that the code page lacks) stays as it is.
QString MayusculasWin1252(const QString& texto);
// The territorial dimension's code; nullopt (the leaf is left out) for a text that is no dimension.
std::optional<QString> CodigoDimension(const QString& texto);

// The leaves of an `empresa`, in the order in which the document lists them.
// clang-format off
#define GENERADOR_XML_EMPRESA_ANTES(X) \
    X(Tipusparticip) X(Nom) X(Nif) X(Adreca) X(Cp) X(Municipi) X(Comarca) X(Adrecaproj) X(Cpproj) \
    X(Municipiproj) X(Comarcaproj) X(Sigla) X(Tipusempresa) X(Midaempresa) X(Email) X(Telfmobil) X(Web) \
    X(Telefon) X(Fax) X(Anyfund) X(Cnae) X(Activitat) X(Iae) X(Altresajutssol) X(Ajutsminimis) \
    X(Autoritzacio) X(Lopd) X(Notificacions) X(Darrerextancat) X(Facturacio) X(Pressupost) X(Plantilla) \
    X(Valoractiu) X(Despesard) X(Facturaciointernacional) X(Departamentinnovacio) X(Animlucre) \
    X(Seguretatsalut) X(Empresapublica)
// `dimensioter` stands between these two groups, when it is written at all.
#define GENERADOR_XML_EMPRESA_DESPUES(X) X(Contractpub) X(Normambient) X(Datanormamb)
// clang-format on

struct TDatosEmpresa {
#define GENERADOR_XML_CAMPO(Id) QString Id;
    GENERADOR_XML_EMPRESA_ANTES(GENERADOR_XML_CAMPO)
    std::optional<QString> Dimensioter;
    GENERADOR_XML_EMPRESA_DESPUES(GENERADOR_XML_CAMPO)
#undef GENERADOR_XML_CAMPO
};
void EscribirEmpresa(const UXML2012::arbol::TXMLEmpresaType& empresa, const TDatosEmpresa& d);

// One `accionista` per row of that shareholder table: name, staff, turnover, share.
void EscribirAccionistas(const UXML2012::arbol::TXMLEmpresaType& empresa, const TDescripcionTabla& tabla, const TFilas& filas);
// One `altreajut` from a row of that other-aid table.
void EscribirAltreajut(const UXML2012::arbol::TXMLEmpresaType& empresa, const TDescripcionTabla& tabla, const TFila& fila);

struct TPersona {
    QString Completo, Nom, Cognom1, Cognom2;
};
// The three people a company names and how they are compared: Representante the legal
// representative, Administrativo the administrative contact, Tecnico the technical one; the
// names compared are those of the person who signs, of the administrative and of the technical
// contact, as typed.
struct TContactos {
    QString Firmante, NombreAdministrativo, NombreTecnico;
    TPersona Representante;
    QString NifRepresentante, CorreoRepresentante, Carrec;
    TPersona Administrativo;
    TPersona Tecnico;
    QString CorreoTecnico;
};
void EscribirContactos(const UXML2012::arbol::TXMLEmpresaType& empresa, const TContactos& c);

// ---- Phase and budget ----

// Which columns of a cost row, by their role, fill the eight leaves of a `detallcost`, in their
// order; nullptr writes "-".
struct TDisposicionDetalle {
    TRolColumna Roles[8];
};
// A budget concept: its name, the prefix of its amount fields (or its one amount field, written as
// a single line "Assessorament en innovació") and its cost table, whose kind column picks the rows
// of a category; with Probar a row must also have text in the table's test column.
struct TConcepto {
    const char* Concepte;
    const char* Prefijo;
    const char* CampoUnico;
    const TDescripcionTabla* Tabla;
    bool Probar;
    const TDisposicionDetalle* Disposicion;
};
inline constexpr TDisposicionDetalle kDetallePersonal{{&TColumnasDatos::Persona, nullptr, nullptr, &TColumnasDatos::Importe,
                                                       &TColumnasDatos::Cargo, &TColumnasDatos::CosteHora,
                                                       &TColumnasDatos::Horas, &TColumnasDatos::Actividad}};
inline constexpr TDisposicionDetalle kDetalleColaboracion{{&TColumnasDatos::Entidad, &TColumnasDatos::Descripcion,
                                                           &TColumnasDatos::ImporteIVA, &TColumnasDatos::Importe, nullptr,
                                                           nullptr, &TColumnasDatos::Horas, &TColumnasDatos::Actividad}};
inline constexpr TDisposicionDetalle kDetalleEquipos{{nullptr, &TColumnasDatos::Descripcion, &TColumnasDatos::ImporteIVA,
                                                      &TColumnasDatos::Importe, &TColumnasDatos::Proveedor, nullptr,
                                                      &TColumnasDatos::Cantidad, &TColumnasDatos::Actividad}};
inline constexpr TDisposicionDetalle kDetalleOtros{{nullptr, &TColumnasDatos::Descripcion, &TColumnasDatos::ImporteIVA,
                                                    &TColumnasDatos::Importe, nullptr, nullptr, nullptr,
                                                    &TColumnasDatos::Actividad}};

// The company's one phase "2018" and its budget: one `catcon` per line, the lines of the six
// categories when the project type is the research, development and innovation type, else of the two
// innovation categories. An amount field is named prefix + category + `sufijo`.
void EscribirFase(const UXML2012::arbol::TXMLEmpresaType& empresa, std::span<const TConcepto> conceptos,
                  const QString& projambit, QLatin1String sufijo, const IFuenteEmpresa& fuente);

// The indicators: the two observations, then one `anys` per year 2017 to 2023 written as the year
// after, from the fields prefijo + "acumind" + number + year and prefijo + "despesa" + year + 1.
void EscribirIndicadores(const UXML2012::arbol::TXMLEmpresaType& empresa, const QString& obsfeder, const QString& obsveskora,
                         QLatin1String prefijo, const IFuenteEmpresa& fuente);

}  // namespace generador_xml
