#pragma once
// The budget by cost category and by activity: the three category tables (applicant, participant in
// the frame, whole project) made of disabled amount fields, the three activity summary grids with
// the totals under them, and the per-activity flags that validation reads.
//
// One table of expense sources (category, grid, kind column, amount column, activity column) serves
// every routine: the sums by kind, the category tables and the activity summaries. Sums of table
// rows add the amounts of the cells; sums of category figures add the figures as written (two
// decimals), read back from their fields. A field is written only when its text changes, so the
// change events of the indirect-cost fields, which run these routines again, come to an end.
#include "form/IndiceAnexos.h"
#include "form/TablasComun.h"
#include "framework/UTablaControles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <span>

enum class TCategoriaCoste { Personal, Colaboraciones, Equipamiento, Otros, Asesoramiento, Gestion, GestionPersonal };

// One expense table as the summaries read it; ColumnaTipo -1: the table has no kind (advisory).
struct TFuenteGasto {
    TCategoriaCoste Categoria;
    TAmbitoTabla Ambito;
    const char* Grid;
    int ColumnaTipo;
    int ColumnaImporte;
    int ColumnaActividad;
};
std::span<const TFuenteGasto> FuentesGasto();

// The six expense kinds that the category tables split ("R" ... "I (ane)"), in figure order.
std::span<const char* const> TiposGasto();

// Seven figures: the sums of the six kinds (TiposGasto order) and their total.
using TSumasTipo = std::array<QString, 7>;

// Field names of the three category tables: prefix (pers, col, adq, alt, des/ges, ind, ges, gesper)
// and row (recerca, desen, gen, ai, recercaane, desenane, genane, total).
QString CampoCategoriaSolicitante(const QString& prefijo, const QString& fila);
QString CampoCategoriaParticipante(const QString& prefijo, const QString& fila);
QString CampoCategoriaProyecto(const QString& prefijo, const QString& fila);

// The control rows of the applicant's category table (with its hidden fields) and of the project's,
// and the totals under the applicant's and the project's summary grids.
void ControlesCategoriasSolicitante(TFilasGeneradas& filas);
void ControlesCategoriasProyecto(TFilasGeneradas& filas);
std::span<const TFilaControl> ControlesTotalesResumenSolicitante();
std::span<const TFilaControl> ControlesTotalesResumenProyecto();
// Every field of those rows: the category tables' figures start at "0,00".
const QStringList& CamposCategorias();

class TTotalesCategoriasCoste : public IReglas {
public:
    explicit TTotalesCategoriasCoste(IContextoReglas& form);

    // Marks every figure these routines fill as computed and joins the change events of the
    // applicant's indirect-cost fields; run once, after the controls are built.
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TTotalesCategoriasCoste"); }

    TSumasTipo SumarPorTipo(const TStringAlignGrid* grid, int columnaTipo, int columnaImporte) const;
    // The applicant's category table.
    void TotalesSolicitante();
    // The category table and the activity summary of the participant shown in the frame.
    void TotalesParticipante();
    // The applicant's and the project's summaries, the totals under the three summary grids, the
    // flags of the activities with an expense and the project's category table.
    void ResumenActividades();

    // One entry per data row of "act": whether a cost row of the applicant or of a stored
    // participant names that activity; empty while "act" has no activity.
    const QList<bool>& ActividadConGasto() const { return FActividadConGasto; }

    // While held back, ResumenActividades does nothing (a walk over the participants runs it once
    // at its end); calls nest.
    void SuspenderResumen(bool suspender) { FSuspendido += suspender ? 1 : -1; }

private:
    // The control of a field the routines use (their table of handles); a name outside the table is
    // a programming error (std::logic_error).
    QObject* Campo(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const;
    // The value of a field's text (0 for a missing field); a text that is no amount throws.
    double Valor(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const;
    QString Texto(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const;
    void Escribir(const QString& nombre, const QString& texto, TAmbitoTabla a = TAmbitoTabla::Formulario);
    void CalcularSolicitante();
    void CategoriaPorTipo(const TFuenteGasto& fuente, const QString& prefijo, TAmbitoTabla destino);

    static std::vector<QString> NombresAnexo();
    static const std::vector<QString>& TablasAnexo();

    void Usar(const QString& nombre, TAmbitoTabla a);

    IContextoReglas& FForm;
    // Every field and summary grid of the form and of the frame that the routines read or write,
    // resolved at install.
    TAsasFormulario FAsas;
    std::deque<TAsa<QWidget>> FCampos;
    QHash<QString, const TAsa<QWidget>*> FIndice[2];
    TAsaTabla Fact{FAsas, datos::act};
    TIndiceAnexos FAnexos{NombresAnexo(), TablasAnexo()};  // the participants' figures and cost tables
    QList<bool> FActividadConGasto;
    int FSuspendido = 0;
    bool FEnSolicitante = false;     // the applicant's routine is writing its figures
    bool FResumenPendiente = false;  // an indirect figure changed meanwhile
};
