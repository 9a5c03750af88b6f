#include "form/TablasDeclaracion.h"

#include "common/UUtilidades.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFilasTablas.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/ReglasComunes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QToolBar>

namespace {

constexpr auto F = TAmbitoTabla::Formulario;

QString Nombre(const TDefinicionTabla& t) { return QString::fromLatin1(t.Nombre()); }
// A declaration table's add, delete and edit command names.
QStringList Comandos(const TDefinicionTabla& t) { return QString::fromLatin1(t.Comandos).split(QLatin1Char('|')); }

QStringList Mesuras() {
    QStringList r;
    for (int i = 1; i <= 10; ++i) r << QStringLiteral("mesura%1").arg(i);
    return r;
}

const QColor kColorEditable(254, 244, 205);  // $CDF4FE
const QColor kColorNoAplica(239, 239, 239);  // $EFEFEF

}  // namespace

TTablasDeclaracion::TTablasDeclaracion(IContextoReglas& form, QObject* parent)
    : QObject(parent), FForm(form), FComandos(*this, DefinicionesDeclaracion(F)), Fmesura(FAsas, Mesuras()) {
    setObjectName(QStringLiteral("TablasDeclaracion"));
}

void TTablasDeclaracion::Instalar() {
    FAsas.Resolver(FForm);
    using tablas::CrearAccion;
    using I = tablas::TIconoComando;
    const I iconos[] = {I::Afegir, I::Eliminar, I::Editar};
    const char* const captions[] = {"Afegir", "Eliminar", "Editar"};
    // Each page's items reach the shared commands bound to the page's own table.
    for (const TDefinicionTabla* t : {&definicion::mem2_5, &definicion::mem2_6, &definicion::mem2_7}) {
        QToolBar* barra = FForm.BarraTabla(Nombre(*t), F);
        TStringAlignGrid* g = tablas::Grid(FForm, Nombre(*t));
        const QStringList nombres = Comandos(*t);
        CrearAccion(FForm, this, nombres.value(0), captions[0], iconos[0], barra, [this, g] { Action1Execute(g); });
        CrearAccion(FForm, this, nombres.value(1), captions[1], iconos[1], barra, [this, g] { Action2Execute(g); });
        CrearAccion(FForm, this, nombres.value(2), captions[2], iconos[2], barra, [this, g] { Action3Execute(g); });
        if (g)
            connect(g, &TStringAlignGrid::DblClick, this, [this, g] { EjecutarProtegido([this, g] { mem2_5DblClick(g); }); });
    }
    // The frame's other-aid and minimis tables have their own commands; these items press them.
    const std::pair<const char*, const TDefinicionTabla*> relevos[] = {
        {"Action7|Action8|Action9", &definicion::mem2_7p},
        {"mem2_8_Afegir|mem2_8_Eliminar|mem2_8_Editar", &definicion::mem2_8p},
    };
    for (const auto& [items, tabla] : relevos) {
        const QStringList nombres = QString::fromLatin1(items).split(QLatin1Char('|'));
        const QStringList botones = Comandos(*tabla);
        for (int i = 0; i < 3; ++i) {
            const QString boton = botones.value(i);
            // On the frame's tool bar only when the frame has the button: an item that does nothing
            // would only mislead.
            const bool hayBoton = qobject_cast<QAbstractButton*>(FForm.Componente(boton, TAmbitoTabla::Frame));
            QToolBar* barra = hayBoton ? FForm.BarraTabla(Nombre(*tabla), TAmbitoTabla::Frame) : nullptr;
            CrearAccion(FForm, this, nombres.value(i), captions[i], iconos[i], barra, [this, boton] { PulsarEnFrame(boton); });
        }
    }

    const TDefinicionTabla& capital = definicion::GridCapital;
    QToolBar* barra = FForm.BarraTabla(Nombre(capital), F);
    // The page's own buttons run the commands; without them, actions on the table's tool bar do.
    auto capitalComando = [&](const QString& nombre, const char* caption, I icono, std::function<void()> comando) {
        if (auto* b = qobject_cast<QAbstractButton*>(FForm.Componente(nombre, F))) {
            b->setIcon(tablas::Icono(icono));
            connect(b, &QAbstractButton::clicked, this, [comando = std::move(comando)] { EjecutarProtegido(comando); });
        } else {
            CrearAccion(FForm, this, nombre, caption, icono, barra, std::move(comando));
        }
    };
    const QStringList nombres = Comandos(capital);
    capitalComando(nombres.value(0), captions[0], iconos[0], [this] { btnCapitalAfegirClick(); });
    capitalComando(nombres.value(1), captions[1], iconos[1], [this] { btnCapitalEliminarClick(); });
    capitalComando(nombres.value(2), captions[2], iconos[2], [this] { btnCapitalEditarClick(); });
    if (TStringAlignGrid* g = tablas::Grid(FForm, Nombre(capital)))
        connect(g, &TStringAlignGrid::DblClick, this, [this] { EjecutarProtegido([this] { btnCapitalEditarClick(); }); });

    for (const TDefinicionTabla* t : FComandos.Tablas())
        for (const TTotalColumna& total : t->Datos->Totales) tablas::MarcarTotal(FForm.Componente(total.Campo, F));

    for (const auto& asa : Fmesura) {
        QWidget* caja = asa->Widget();
        if (!caja) continue;
        connect(qobject_cast<QCheckBox*>(caja), &QCheckBox::toggled, this, [this, caja] { mesura1Click(caja); });
        if (asa.get() == &Fmesura[Fmesura.size() - 1])
            mesura1Click(caja);  // the other measures start as the unticked box leaves them
    }
}

bool TTablasDeclaracion::AbrirDeclaracion(const TDefinicionTabla& tabla, TStringAlignGrid* grid, bool nueva) {
    return FForm.AbrirDialogoDeclaracion(*tabla.Editor, grid, nueva);
}

void TTablasDeclaracion::PonerTotal(const QString& campo, const QString& texto) {
    tablas::PonerTexto(FForm.Componente(campo, F), texto);
}

void TTablasDeclaracion::Action1Execute(TStringAlignGrid* grid) { FComandos.Anyadir(grid); }
void TTablasDeclaracion::Action2Execute(TStringAlignGrid* grid) { FComandos.Eliminar(grid); }
void TTablasDeclaracion::Action3Execute(TStringAlignGrid* grid) { FComandos.Editar(grid); }
void TTablasDeclaracion::Totales(TStringAlignGrid* grid) { FComandos.Totales(grid); }

void TTablasDeclaracion::btnCapitalAfegirClick() { Action1Execute(tablas::Grid(FForm, Nombre(definicion::GridCapital))); }
void TTablasDeclaracion::btnCapitalEliminarClick() { Action2Execute(tablas::Grid(FForm, Nombre(definicion::GridCapital))); }
void TTablasDeclaracion::btnCapitalEditarClick() { Action3Execute(tablas::Grid(FForm, Nombre(definicion::GridCapital))); }

void TTablasDeclaracion::AjustarFilasMem2_5() {
    if (TStringAlignGrid* g = Fmem2_5.Grid()) AjustarFilas(g);
}

void TTablasDeclaracion::AjustarFilasMem2_6() {
    if (TStringAlignGrid* g = Fmem2_6.Grid()) AjustarFilas(g);
}

void TTablasDeclaracion::AjustarFilasCapital() {
    if (TStringAlignGrid* g = FGridCapital.Grid()) AjustarFilas(g);
}

double TTablasDeclaracion::SumaParticipacion() const {
    const TStringAlignGrid* g = FGridCapital.Grid();
    return g ? ::SumaParticipacion(g) : 0;
}

void TTablasDeclaracion::mesura1Click(QObject* sender) {
    if (!sender || sender->objectName() != QLatin1String("mesura10")) return;
    auto* caja = qobject_cast<QCheckBox*>(sender);
    QWidget* memo = Faltres_mesures.Widget();
    if (!caja || !memo) return;
    // The user's untick empties the other measures typed in: asked first. Opening and unlocking an
    // application apply the stored answer as it is.
    if (!caja->isChecked() && !tablas::Texto(memo).isEmpty() && !FForm.Cargando() && !FForm.Desbloqueando() &&
        !comunes::ConfirmarCasilla(caja, {QStringLiteral("de les altres mesures")}, FAplicandoRespuesta))
        return;
    const bool marcada = caja->isChecked();
    memo->setEnabled(marcada);
    memo->setProperty("Obligado", marcada);
    if (!marcada) tablas::PonerTexto(memo, QString());
    memo->setProperty("Color", marcada ? kColorEditable : kColorNoAplica);
}

void TTablasDeclaracion::PulsarEnFrame(const QString& boton) {
    if (auto* b = qobject_cast<QAbstractButton*>(FForm.Componente(boton, TAmbitoTabla::Frame))) b->click();
}
