#pragma once
// The rules of the participant frame: key filters and help on entry, the exit checks, the copied
// and composed fields, the check-box groups (exclusive answers, legal-form groups, the declaration
// answers that show and clear pages, the questionnaire chain), the memo line limits, the result
// indicators, the shareholder and declaration tables with their totals, the participant checks,
// the company-data lookup, the pickers and the help buttons.
//
// The frame owns one TReglasFrame and forwards its rule operations to it; every handler is bound by
// component name when the frame is built and runs guarded, so an exception is shown and goes no
// further. A handler is also callable on its own. What the frame's rules share with the application
// form's (the legal-form groups, the postal code, the pickers, the company data) is TReglasComunes
// over the frame's names.
#include "common/DescripcionDatos.h"
#include "subforms/DefinicionesTablas.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UIndicadores.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasComunes.h"
#include "subforms/ReglasMomentos.h"
#include "subforms/UComandosDeclaracion.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class IListaErrores;
class QWidget;
class TDespachadorSalida;
class TFrame_empresas;
class TStringAlignGrid;
class TCheckBoxEx;

namespace reglas_frame {

// Height and width of the help window of a frame field's help number.
QSize TamanyoAyuda(int numero);

// The agency's company-data service as the frame asks it: the answer document for a tax number,
// or a null document. The application installs it; without one the frame asks nothing.
using TConsultaEmpresa = std::function<QDomDocument(const QString& nif)>;
void SetConsultaEmpresa(TConsultaEmpresa consulta);

using codigos::kNotaCCAE;
using codigos::kNotaIAE;

}  // namespace reglas_frame

class TReglasFrame : public TReglasComunes, public IReglas, private IAmbitoDeclaracion {
    Q_OBJECT
public:
    explicit TReglasFrame(TFrame_empresas& frame);
    ~TReglasFrame() override;

    // Binds every rule to its components; run once, after the frame's controls exist.
    void Instalar() override;
    void ExigirComponentes() const override { TReglasComunes::ExigirComponentes(); }
    TDespachadorSalida& Despachador() const override { return *FDespachador; }

    // ---- Field rules ----
    void solempEnter(QWidget* campo);
    void MarcarCambio();
    void HabilitarGruposPJ();
    void DeshabilitarGruposPJ();
    void AplicarTipoEmpresa();
    double SumaParticipaciones() const;
    void CalcularIndicadores();
    void accionista1Change(QWidget* accionista);
    void fsol5Click(QWidget* caja);
    void fsol1Click(QWidget* caja);
    void fsol3Click(QWidget* caja);
    void fsol41Click(QWidget* caja);
    void fmesfChange();

    // ---- Tables ----
    void btnCapitalAfegir_parClick();
    void btnCapitalEliminar_parClick();
    void btnCapitalEditar_parClick();
    // The declaration and shareholder tables' commands, on the table given.
    void Action1Execute(TStringAlignGrid* grid) { FDeclaracion.Anyadir(grid); }
    void Action2Execute(TStringAlignGrid* grid) { FDeclaracion.Eliminar(grid); }
    void Action3Execute(TStringAlignGrid* grid) { FDeclaracion.Editar(grid); }
    void mem2_7DblClick(TStringAlignGrid* grid) { Action3Execute(grid); }
    void LimpiarGrid(TStringAlignGrid* grid);
    // Column totals of mem2_7 and mem2_8 (none for the other tables).
    void Totales(TStringAlignGrid* grid) { FDeclaracion.Totales(grid); }
    void AjustarFilasMem2_7();
    void AjustarFilasMem2_8();
    double SumaCapital() const;
    // The participant's own findings of the validate command: its capital, its years' total and its
    // contribution.
    void ValidarObligados(IListaErrores* errores, const QString& solicitud) const;

    // ---- Company data, pickers, help ----
    void fitxemnifEnter();
    void fitxemnifExit(QWidget* campo);
    // Fills the company fields and the shareholder table from the service's answer, all or
    // nothing; `nif` is the tax number the answer was asked for. False when nothing changed.
    bool CargarDatosEmpresa(const QDomDocument& empreses, const QString& nif);
    void SeleccionarLista(const QString& lista, const TAsaBase& campo);
    // campo: one of the fields the activity-code buttons fill.
    void SeleccionarCodigo(bool iae, const QString& campo, bool conNota);
    void BitBtnMes2Click();

protected:
    QObject* Componente(const QString& nombre) const override;
    QList<QObject*> Componentes() const override;
    TCampo* CampoDe(QObject* componente) const override;
    void LimpiarTabla(TStringAlignGrid* grid) override { LimpiarGrid(grid); }

private:
    bool CargandoParticipante() const;

    void InstalarCampos();
    void InstalarCasillas();
    void InstalarTablas();
    void InstalarEmpresa();

    // Clears the other boxes of the clicked box's group when it has just been ticked.
    void RespuestaExclusiva(QWidget* caja);
    // The declaration answers that show a page: `si` is the "yes" box.
    void AlternarPagina(QWidget* caja, const TAsa<TCheckBoxEx>& si, const QString& pagina, TStringAlignGrid* tabla,
                        const QString& pregunta, bool ayudaConFoco);
    // The questionnaire's boxes go by their number in the frespsol family.
    void Dependientes(QWidget* caja, int condicion, int desde, int hasta, const QList<const TAsa<TGrupoEx>*>& grupos);
    // Any questionnaire answer from frespsol<desde> down, or the other activity, filled in.
    bool CuestionarioConDatos(int desde) const;
    // The user's click on `caja`, which unticks `si` or leaves it unticked, would empty what holds
    // data (`conDatos`, described by `que`): true when the rule is to run now (see ConfirmarCasilla).
    bool ConfirmarClic(QWidget* caja, const TAsa<TCheckBoxEx>& si, bool conDatos, const QString& que);
    void indicadorExit(QWidget* campo);
    void LimitarLineas(QWidget* memo, int maximo);
    // The declaration tables' dialogs open under the frame, whose owner side they reach.
    bool AbrirDeclaracion(const TDefinicionTabla& tabla, TStringAlignGrid* grid, bool nueva) override;
    void PonerTotal(const QString& campo, const QString& texto) override { SetTexto(campo, texto); }
    void TrasCambio(const TDefinicionTabla&) override { MarcarCambio(); }

    TFrame_empresas& F;
    TDespachadorSalida* FDespachador = nullptr;
    TComandosDeclaracion FDeclaracion{*this, DefinicionesDeclaracion(TAmbitoTabla::Frame)};

    TAsa<TPBEditEx> Ffitxempmuni{FAsas, "fitxempmuni"}, Ffitxempcomar{FAsas, "fitxempcomar"},
        Ffitxempdadesmunici_1{FAsas, "fitxempdadesmunici_1"}, Ffitxempdadescomarca_1{FAsas, "fitxempdadescomarca_1"},
        Fdadgmunici_par{FAsas, "dadgmunici_par"}, Fdadgcomarca_par{FAsas, "dadgcomarca_par"}, Ffmesf{FAsas, "fmesf"},
        Ffdiaf{FAsas, "fdiaf"}, Ffitxempempresa{FAsas, "fitxempempresa"}, Ffitxempsenyor{FAsas, "fitxempsenyor"},
        Ffitxemprepresentant{FAsas, "fitxemprepresentant"}, Ffitxemppersocon{FAsas, "fitxemppersocon"},
        FfitxempconTecnic{FAsas, "fitxempConTecnic"}, Ffitxempinvpre{FAsas, "fitxempinvpre"},
        Ffdespesatotalanys{FAsas, "fdespesatotalanys"}, Fvalidat{FAsas, "validat"}, Ffitxempiae{FAsas, "fitxempiae"},
        Ffitxemnif{FAsas, datos::Nombre(TCampoParticipante::fitxemnif)}, Ffitxemptipus{FAsas, "fitxemptipus"},
        Fdimensio_par{FAsas, "dimensio_par"};
    TAsa<QWidget> Ffaltra_activitat{FAsas, "faltra_activitat"}, FBitBtnfitxempiae{FAsas, "BitBtnfitxempiae"};
    TAsa<TMemoEx> Ffobservacions1{FAsas, "fobservacions1"}, Ffaltres_mesures{FAsas, "faltres_mesures"},
        Ffmemfeder{FAsas, "fmemfeder"}, Ffmemris{FAsas, "fmemris"};
    TAsa<TCheckBoxEx> Ffsol2{FAsas, "fsol2"}, Ffsol4{FAsas, "fsol4"}, Ffsol39{FAsas, "fsol39"}, Ffsol41{FAsas, "fsol41"},
        Ffmesura10{FAsas, "fmesura10"};
    TAsa<TGrupoEx> Fforganisme_inv{FAsas, "forganisme_inv"}, Ffact_nno{FAsas, "fact_nno"},
        Ffcomtabilitat{FAsas, "fcomtabilitat"}, Ffvolum{FAsas, "fvolum"}, Ffestatals{FAsas, "festatals"},
        Fftipus_act{FAsas, "ftipus_act"};
    TAsa<TStringAlignGrid> Fmem2_7{FAsas, "mem2_7"}, Fmem2_9{FAsas, "mem2_9"};
    TAsaTabla FGridCapital_par{FAsas, datos::GridCapital_par}, Fdcd3{FAsas, datos::dcd3};
    TAsa<TPBEditEx> Fea5{FAsas, "ea5"};
    TFamiliaAsas<TCheckBoxEx> Ffrespsol{FAsas, comunes::Familia(QStringLiteral("frespsol"), 1, 13)};
    TFamiliaAsas<QWidget> Ffdespesa{FAsas, comunes::Familia(QStringLiteral("fdespesa"), 2018, 2022)},
        Fparticipacion{FAsas, comunes::Familia(QStringLiteral("participacion"), 1, 4)},
        FRepresentant{FAsas, comunes::PartesNombre(QStringLiteral("fitxemprepresentant"))},
        FPersocon{FAsas, comunes::PartesNombre(QStringLiteral("fitxemppersocon"))},
        FConTecnic{FAsas, comunes::PartesNombre(QStringLiteral("fitxempConTecnic"))};
    // The result indicators' input and cumulative edits.
    TFamiliaAsas<QLineEdit> FIndicadores;
    // The fields the activity-code buttons fill.
    TFamiliaAsas<QWidget> FCodigos{FAsas, {"fitxempcnae", "fitxempiae", "fitxempdadescnae_1"}};
    // The groups whose boxes answer one question each.
    TFamiliaAsas<TGrupoEx> FGruposExclusivos{
        FAsas,
        {"FSeguretat", "Finstalacions", "Fdiscriminacio", "Fanim", "Fcontractacio", "Fimpacte", "Fantifrau", "Fcontaminacio",
         "Frednatura2000", "Fdeclimpamb", "pers_juridica", "FNosancionat", "Finnovacio", "Fep", "FGlopd", "fcomtabilitat",
         "Fdata_dec", "Fdata_aut"}};
};
