/*
 * Static tables describe a handful of controls; the form's constructor builds them, seeds a
 * minimal XML document and installs the applicant and project rules last. From then on, what a
 * rule asks through the context interface is answered from the real page tabs and components, from
 * public fields the test sets beforehand, or by adding a line to Llamadas, whose order is the
 * order of the calls. Form controls and frame controls are kept in two separate registries, chosen
 * by the scope argument. A test normally calls mostrar first and then drives fields with entrar
 * and salir, because keyboard focus needs an active window.
 */
#pragma once
// A small application form for the page rules: the few fields of the applicant, company and
// project pages that the rules tests drive, built by the real control-table builder on a real
// page control, answering the rules as their context and recording what the rules ask of the
// form's other parts.
#include "ContextoReglasPrueba.h"
#include "form/ReglasFormulario.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "framework/PBEditEx.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFSolicitud.h"
#include "framework/UPaginas.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"
#include "submission/UXMLDadesEmpreses.h"
#include "TestSupport.h"

#include <QApplication>
#include <stdexcept>
#include <QDomDocument>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace reglas_prueba {

using enum TTipoControl;

// clang-format off
constexpr TFilaControl kPagina1[] = {
    {.Nombre = "soldni", .NombreCampo = "DNI del sol·licitant", .LongitudMaxima = 9},
    {.Nombre = "solnif", .NombreCampo = "NIF de l'empresa", .LongitudMaxima = 9},
    {.Nombre = "solemp", .NombreCampo = "nom de l'empresa", .LongitudMaxima = 80, .Ayuda = 11, .Caracteres = tcMayusculas},
    {.Nombre = "solimport", .NombreCampo = "import sol·licitat", .LongitudMaxima = 13, .Ayuda = 12, .Banderas = bfImporte},
    {.Nombre = "soldiaf", .NombreCampo = "dia", .LongitudMaxima = 2},
    {.Nombre = "solmesf", .NombreCampo = "mes", .Habilitado = false},
    {.Nombre = "BitBtnMes", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea},
    {.Nombre = "solproject", .NombreCampo = "nom del projecte", .LongitudMaxima = 80, .Ayuda = 13, .Habilitado = false},
    {.Nombre = "C_152", .Visible = false},
    {.Nombre = "Manifesta", .Tipo = Grupo, .Caption = "ha rebut altres ajuts"},
    {.Nombre = "sol1", .Tipo = Check, .Caption = "No", .Grupo = "Manifesta"},
    {.Nombre = "sol2", .Tipo = Check, .Caption = "Sí", .Ayuda = 36, .Grupo = "Manifesta"},
    {.Nombre = "manifesta3", .Tipo = Grupo, .Caption = "plantilla de 25 o més"},
    {.Nombre = "sol3", .Tipo = Check, .Caption = "No", .Grupo = "manifesta3"},
    {.Nombre = "sol4", .Tipo = Check, .Caption = "Sí", .Ayuda = 79, .Grupo = "manifesta3"},
    {.Nombre = "Seguretat", .Tipo = Grupo, .Caption = "autorització"},
    {.Nombre = "sol7", .Tipo = Check, .Caption = "Sí", .Grupo = "Seguretat"},
    {.Nombre = "sol8", .Tipo = Check, .Caption = "No", .Grupo = "Seguretat"},
};
// Designated initializers must follow the declaration order of TFilaControl, so a new attribute
// goes in its proper place in the row; attributes left out keep their defaults. The two rows with
// ObligadoSi both name fitxempac1 and start disabled.
constexpr TFilaControl kPagina2[] = {
    {.Nombre = "dadesnom", .Habilitado = false},
    {.Nombre = "dadesdni", .Habilitado = false},
    {.Nombre = "dadescp", .NombreCampo = "codi postal de l'empresa", .LongitudMaxima = 5},
    {.Nombre = "dadesmunici", .NombreCampo = "municipi de l'empresa", .LongitudMaxima = 43},
    {.Nombre = "dadescomarca", .NombreCampo = "comarca de l'empresa", .LongitudMaxima = 17},
    {.Nombre = "dadescorreo", .NombreCampo = "e-mail", .LongitudMaxima = 50, .Ayuda = 17},
    {.Nombre = "dadesexertanc", .NombreCampo = "darrer exercici tancat de l'empresa", .LongitudMaxima = 4},
    {.Nombre = "anyf", .NombreCampo = "Any de fundació de l'empresa", .LongitudMaxima = 4},
    {.Nombre = "dadesact1", .NombreCampo = "activitat de l'empresa", .LongitudMaxima = 80, .Ayuda = 21},
    {.Nombre = "dadescnae", .NombreCampo = "CCAE de l'empresa", .Habilitado = false},
    {.Nombre = "BitBtncnae", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea},
    {.Nombre = "dadesiae", .NombreCampo = "IAE de l'empresa", .Habilitado = false},
    {.Nombre = "BitBtniae", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea},
    {.Nombre = "fitxempac1", .NombreCampo = "Accionista majoritari", .LongitudMaxima = 60},
    {.Nombre = "fitxempacplan1", .NombreCampo = "plantilla", .LongitudMaxima = 7, .Ayuda = 20, .ObligadoSi = "fitxempac1", .Habilitado = false},
    {.Nombre = "fitxempacpar1", .NombreCampo = "participació", .LongitudMaxima = 6, .ObligadoSi = "fitxempac1", .Habilitado = false},
    {.Nombre = "BitBtn2", .Tipo = Boton, .Caption = "AJUDA"},
};
// These controls sit on a page of the inner page control, so showing one means activating a tab at
// both levels.
constexpr TFilaControl kGenerales[] = {
    {.Nombre = "projdescrip", .NombreCampo = "descripció del projecte", .LongitudMaxima = 100},
    {.Nombre = "dadgmem", .Tipo = Memo, .NombreCampo = "breu resum del projecte", .LongitudMaxima = 4000, .Ayuda = 26},
    {.Nombre = "dadgnemp", .NombreCampo = "nombre d'empreses participants", .Ayuda = 22},
    {.Nombre = "dginiral", .NombreCampo = "data d'inici del projecte", .LongitudMaxima = 10, .Ayuda = 23},
    {.Nombre = "dgfinral", .NombreCampo = "data d'acabament del projecte", .LongitudMaxima = 10},
    {.Nombre = "projdurada", .NombreCampo = "Durada (mesos)", .Habilitado = false},
    {.Nombre = "projambit", .NombreCampo = "tipus projecte", .Ayuda = 28, .Habilitado = false},
    {.Nombre = "BitBtnprojambit", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea},
    {.Nombre = "BitBtn1", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "BitBtn5", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "totcostsub", .NombreCampo = "total"},
};
constexpr TFilaControl kPagina6[] = {
    {.Nombre = "mem2_5", .Tipo = Grid, .Caption = "Altres ajuts", .Columnas = 11},
    {.Nombre = "BtnMateixes", .Tipo = Boton, .Caption = "AJUDA"},
};
constexpr TFilaControl kPagina6b[] = {
    {.Nombre = "mem2_7", .Tipo = Grid, .Caption = "Mesures", .Columnas = 2},
};
// Built with the frame scope and registered in FFrame, so a lookup has to pass TAmbitoTabla::Frame
// or go through frame().
constexpr TFilaControl kFrame[] = {
    {.Nombre = "fitxempdginiral"},
    {.Nombre = "fitxempdgfinral"},
    {.Nombre = "validada", .Visible = false},
};
// clang-format on

// A program folder with the message library and the lists the rules read.
struct ProgramaPrueba {
    testing_support::TempProgramFolder pf;
    // The files are copied on construction, so the object has to exist before anything that reads
    // the lists runs.
    ProgramaPrueba() {
        pf.copyFromBuild(QStringLiteral("libDravik.so"));
        for (const char* l : {"mesos.bd", "TipusProjecte.bd", "cp.bd"})
            pf.copyFromBuild(QStringLiteral("Llistats/") + QString::fromLatin1(l));
    }
};

// One object plays both parts: it is the form that owns the pages and the context the rules call
// back into, which lets a test change a field and read the rules' requests in the same place.
class TFormularioPrueba : public TFSolicitud, public TContextoReglasPrueba {
public:
    // The dispatcher shows a control through this class's MostrarControl, which also brings its
    // pages to the front.
    TFormularioPrueba() : FDespachador([this](QWidget* w) { MostrarControl(w); }, this) {
        resize(900, 700);
        auto* lay = new QVBoxLayout(this);
        Paginas = new TPaginas(this);
        Paginas->setObjectName(QStringLiteral("AdvPageControl1"));
        lay->addWidget(Paginas);
        TConstructorControles c([this](QObject* o, const TFilaControl&) { RegistrarComponente(o); });
        c.Construir(Paginas->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1"), kPagina1);
        c.Construir(Paginas->AnyadirPaginaConCaja("pagina2", "Empresa", "sc2"), kPagina2);
        // The project page holds a page control of its own; both the general data page and the
        // frame page are added to that inner one.
        TPaginas* proyecto = Paginas->AnyadirPaginaConPaginas("pagina2b", "Projecte", "AdvPageControl3");
        c.Construir(proyecto->AnyadirPaginaConCaja("AdvTabSheet10", "Dades generals", "ScrollBox8"), kGenerales);
        c.Construir(Paginas->AnyadirPaginaConCaja("pagina6", "Decl. altres ajuts", "sc7"), kPagina6);
        c.Construir(Paginas->AnyadirPaginaConCaja("pagina6b", "Assetjament sexual", "sc6b"), kPagina6b);
        Paginas->AnyadirPaginaConCaja("pagina6c", "Assetjament sexual", "ScrollBox13");
        // The declaration pages start hidden, so a test can tell that a rule revealed one:
        // PaginaVisible stays false until SetPaginaVisible is called with true.
        for (const char* p : {"pagina6", "pagina6b", "pagina6c"})
            Paginas->setTabVisible(Paginas->indexOf(Paginas->Pagina(p)), false);
        // One builder serves all the form tables, so it is finished once, after the last of them;
        // the frame's builder is finished separately.
        c.Terminar();
        TConstructorControles cf([this](QObject* o, const TFilaControl&) { FFrame.Registrar(o); },
                                 TConstructorControles::TAmbito::Frame);
        cf.Construir(proyecto->AnyadirPaginaConCaja("frame", "Frame", "sc13"), kFrame);
        cf.Terminar();
        // The empty anexos element is where anyadirAnexo later adds its annexes. The root is
        // wrapped before the rules are installed because Raiz() hands it to them.
        FDocumento.setContent(QStringLiteral("<solicitud><datos><anexos/></datos></solicitud>"));
        FRaiz = TXMLSolicitudType(FDocumento.documentElement());
        // The rules come last: they look up controls by name through this context, so the controls
        // and the document must already be there.
        Solicitante = new TReglasSolicitante(*this, this);
        Solicitante->Instalar();
        Proyecto = new TReglasProyecto(*this, this);
        Proyecto->Instalar();
    }

    template <class T = TPBEditEx>
    T* c(const QString& nombre) const {
        // Gives null when the name is unknown or the control is of another class, so a check box
        // needs its type spelled out, as in c<TCheckBoxEx>("sol1").
        return qobject_cast<T*>(BuscarComponente(nombre));
    }
    TPBEditEx* frame(const QString& nombre) const { return qobject_cast<TPBEditEx*>(FFrame.Buscar(nombre)); }
    void mostrar() {
        show();
        QApplication::setActiveWindow(this);
        // A failed ASSERT_TRUE returns from this function only; the calling test goes on unless it
        // checks for the fatal failure itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    // A participant annex holding the two date fields.
    void anyadirAnexo(const QString& id) {
        const TXMLAnexoType a = FRaiz.Get_Datos().Get_Anexos().Add();
        a.Set_Id(id);
        const TXMLCamposType campos = a.Get_Datos_anexo().Get_Campos();
        // The fields get a name but no value here, so a value found later was written by the code
        // under test or by the test.
        for (const char* n : {"fitxempnom", "fitxempdginiral", "fitxempdgfinral"}) {
            const TXMLCampoType c = campos.Add();
            c.Set_Nombre(QString::fromUtf8(n));
        }
    }
    QString valorAnexo(int i, const QString& campo) const {
        const TXMLCamposType campos = FRaiz.Get_Datos().Get_Anexos().Get_Anexo(i).Get_Datos_anexo().Get_Campos();
        for (int j = 0; j < campos.Count(); ++j)
            if (campos.Get_Campo(j).Get_Nombre() == campo) return campos.Get_Campo(j).Get_Valor();
        // Tells a field the annex lacks apart from one that is there but empty.
        return QStringLiteral("<none>");
    }

    // IContextoReglas
    QWidget* Formulario() override { return this; }
    QObject* Componente(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const override {
        return a == TAmbitoTabla::Frame ? FFrame.Buscar(nombre) : BuscarComponente(nombre);
    }
    // The qualified name is needed: a plain Componentes() would call this override again without
    // end. Frame controls are not in this list.
    QList<QObject*> Componentes() const override { return TFSolicitud::Componentes().Lista(); }
    QToolBar* BarraTabla(const QString&, TAmbitoTabla) const override { return nullptr; }
    // Objects the rules create join the same registry as the built controls, so Componente and c()
    // can look them up by name.
    void RegistrarAccion(QObject* o) override { RegistrarComponente(o); }
    // The pages are activated before the base class shows the control, since a widget on a tab
    // that is not current cannot take the focus.
    void MostrarControl(QWidget* control) override {
        ActivarPaginasDe(control);
        TFSolicitud::MostrarControl(control);
    }
    TDespachadorSalida& Despachador() override { return FDespachador; }
    TXMLSolicitudType Raiz() const override { return FRaiz; }
    bool Cargando() const override { return EnCarga; }
    bool CargandoParticipante() const override { return EnCargaParticipante; }
    bool ParticipanteModificado() const override { return Modificado; }
    void SetParticipanteModificado(bool m) override { Modificado = m; }
    // The flag is logged as a number: true gives "Preguntar 1" and false "Preguntar 0".
    void SetPreguntarCambiosParticipante(bool p) override { Llamadas << QStringLiteral("Preguntar %1").arg(p); }
    QString NifAnterior() const override { return Nif; }
    void SetNifAnterior(const QString& n) override { Nif = n; }
    // This reports whether the tab is shown in the outer page control, not whether it is the
    // current one. The name must therefore be that of a top-level page, such as pagina6.
    bool PaginaVisible(const QString& p) const override { return Paginas->isTabVisible(Paginas->indexOf(Paginas->Pagina(p))); }
    void SetPaginaVisible(const QString& p, bool v) override {
        Paginas->setTabVisible(Paginas->indexOf(Paginas->Pagina(p)), v);
    }
    // Adds the heading row and the closing new-company row: 3 participants make 5 rows, with the
    // participants in rows 1 to 3 and the new company in row 4.
    int FilasParticipantes() const override { return Participantes + 2; }
    // With 3 participants, row 4 is the new company. With the starting values, 0 participants and
    // row 1 selected, this is already true.
    bool NuevaEmpresaSeleccionada() const override { return Seleccionada > Participantes; }
    QString EstadoParticipanteSeleccionado() const override { return EstadoSeleccionado; }
    void SetEstadoParticipanteSeleccionado(const QString& e) override { EstadoSeleccionado = e; }
    // Selects each participant in turn, so that whatever the step logs carries that row, then puts
    // the earlier selection back. With 2 participants and row 3 selected, the log gets Seleccionar
    // 1, 2 and 3, the last being the return; with none, only the return is logged.
    void RecorrerParticipantes(const std::function<void()>& paso) override {
        const int antes = Seleccionada;
        for (int f = 1; f <= Participantes; ++f) {
            Seleccionada = f;
            Llamadas << QStringLiteral("Seleccionar %1").arg(f);
            paso();
        }
        Seleccionada = antes;
        Llamadas << QStringLiteral("Seleccionar %1").arg(antes);
    }
    void GuardarParticipante() override { Llamadas << QStringLiteral("Guardar %1").arg(Seleccionada); }
    void LimpiarGrid(TStringAlignGrid* g) override {
        // Starts at row 1 to keep the headings, and blanks the cells before the grid shrinks to 2
        // rows, so the one data row left is empty.
        for (int r = 1; r < g->RowCount(); ++r)
            for (int col = 0; col < g->ColCount(); ++col) g->SetCells(col, r, QString());
        g->SetRowCount(2);
        Llamadas << QStringLiteral("LimpiarGrid ") + g->objectName();
    }
    void TotalesCategorias() override { Llamadas << QStringLiteral("TotalesCategorias"); }
    void TotalesAnyos() override { Llamadas << QStringLiteral("TotalesAnyos"); }
    void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& d) override {
        // Throws before anything is logged, so a failed load leaves no CargarDatosEmpresa line in
        // Llamadas.
        if (FallarCarga) throw std::runtime_error("Dades d'empresa il·legibles.");
        Llamadas << QStringLiteral("CargarDatosEmpresa ") + d.Get_Empresa().Get_Nif();
    }
    // The sum is whatever the test put in Suma; it is not worked out from the participation
    // fields.
    double SumaParticipacion() override { return Suma; }
    void BorrarDespesasRD() override { Llamadas << QStringLiteral("BorrarDespesasRD"); }
    void BorrarDespesasRDParticipante() override {
        Llamadas << QStringLiteral("BorrarDespesasRDParticipante %1").arg(Seleccionada);
    }
    void TotalesParticipante() override { Llamadas << QStringLiteral("TotalesParticipante %1").arg(Seleccionada); }
    void ResumenActividades() override { Llamadas << QStringLiteral("ResumenActividades"); }
    void TotalesSolicitante() override { Llamadas << QStringLiteral("TotalesSolicitante"); }

    TPaginas* Paginas = nullptr;
    TReglasSolicitante* Solicitante = nullptr;
    TReglasProyecto* Proyecto = nullptr;
    // Tests compare these texts, so changing the wording of an entry breaks their expectations. It
    // is not cleared here between steps.
    QStringList Llamadas;
    bool EnCarga = false;
    bool EnCargaParticipante = false;
    bool Modificado = false;
    int Participantes = 0;
    // Counts from 1, as row 0 is the heading row.
    int Seleccionada = 1;
    QString EstadoSeleccionado;
    double Suma = 0;
    QString Nif;
    bool FallarCarga = false;

private:
    TDespachadorSalida FDespachador;
    // Kept apart from the form's own registry, so a name can be resolved separately in each scope.
    TComponentes FFrame;
};

// Leaves the focused field with Tab.
inline void salir(QWidget* campo) { QTest::keyClick(campo, Qt::Key_Tab); }
// Focuses a field as a user does.
inline void entrar(QWidget* campo) {
    TFSolicitud* f = nullptr;
    // Climbs from the field itself to the nearest enclosing form; a field outside any form leaves
    // f null and is simply focused.
    for (QWidget* w = campo; w && !f; w = w->parentWidget()) f = qobject_cast<TFSolicitud*>(w);
    if (f) f->MostrarControl(campo);
    // The Tab reason makes the field's focus handling see a keyboard entry rather than a focus set
    // by the program.
    campo->setFocus(Qt::TabFocusReason);
}

}  // namespace reglas_prueba
