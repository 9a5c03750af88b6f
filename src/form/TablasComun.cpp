/*
 * Holds the helpers that the table rules share: reading and writing control text, finding grids
 * and actions by name, creating toolbar commands, installing the drawing of the tables and
 * propagating a changed amount. They keep no state and reach the form through the context passed
 * in, whose scope argument chooses between form and participant frame.
 */
#include "form/TablasComun.h"

#include "framework/UDespachadorSalida.h"
#include "framework/UDibujoTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "common/UUtilidades.h"
#include "framework/MemoEx.h"
#include "framework/UCampos.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVariant>

namespace tablas {

QString Texto(const QObject* c) { return TextoDeControl(qobject_cast<const QWidget*>(c)); }

QString CaptionEditor(const IContextoReglas& f, const TDefinicionTabla& d, TAmbitoTabla ambito) {
    // An empty label name, or a label without text, falls back to the definition's Caption. The
    // pointer itself must not be null, because its first character is read.
    const QString etiqueta = *d.EtiquetaCaption ? Texto(f.Componente(d.EtiquetaCaption, ambito)) : QString();
    return etiqueta.isEmpty() ? QString::fromUtf8(d.Caption) : etiqueta;
}

void PonerTexto(QObject* c, const QString& texto) { PonerTextoDeControl(qobject_cast<QWidget*>(c), texto); }

void MarcarCalculado(QObject* c) {
    if (c) c->setProperty("Tag", kTagCalculado);
}

void MarcarTotal(QObject* c) {
    if (!c) return;
    MarcarCalculado(c);
    // A total that already has text keeps it; only an empty one starts at 0,00.
    if (Texto(c).isEmpty()) PonerTexto(c, QStringLiteral("0,00"));
}

TStringAlignGrid* Grid(const IContextoReglas& f, const QString& nombre, TAmbitoTabla a) {
    return qobject_cast<TStringAlignGrid*>(f.Componente(nombre, a));
}

QAction* CrearAccion(IContextoReglas& f, QObject* padre, const QString& nombre, const QString& caption, TIconoComando icono,
                     QToolBar* barra, std::function<void()> comando) {
    auto* a = new QAction(Icono(icono), caption, padre);
    a->setObjectName(nombre);
    // The action is also the connection's context, so the command cannot run once the action is
    // gone.
    QObject::connect(a, &QAction::triggered, a, [comando = std::move(comando)] { EjecutarProtegido(comando); });
    f.RegistrarAccion(a);
    // Without a bar the action still exists and can be triggered by name.
    if (barra) {
        barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barra->addAction(a);
        barra->show();
    }
    return a;
}

void InstalarDibujos(const IContextoReglas& f) { InstalarDibujos(f, DefinicionesTablas()); }

void InstalarDibujos(const IContextoReglas& f, std::span<const TDefinicionTabla* const> definiciones) {
    for (const TDefinicionTabla* d : definiciones) {
        if (!d->Dibujo) continue;
        TStringAlignGrid* g = Grid(f, QLatin1String(d->Nombre()), d->Ambito());
        if (!g) continue;
        // A definition already assigned to the grid is kept, and one is in place before the
        // drawing is installed.
        if (!DefinicionDe(g)) AsignarDefinicion(g, d);
        TDibujoTablas::InstalarDe(g);
    }
}

QAction* BuscarAccion(const IContextoReglas& f, const QString& nombre) {
    for (QObject* o : f.Componentes()) {
        auto* a = qobject_cast<QAction*>(o);
        // Upper and lower case are treated alike, and the first match wins.
        if (a && a->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return a;
    }
    return nullptr;
}

void TrasCambioImporte(IContextoReglas& f, TAmbitoTabla a, const QString& grid, const QString& total, int columnaImporte) {
    // The table's own total is written before the wider totals steps run. For a participant,
    // saving comes last, once those steps are done.
    PonerTexto(f.Componente(total, a), SumarColumnaGrid(Grid(f, grid, a), columnaImporte));
    if (a == TAmbitoTabla::Formulario) {
        f.TotalesSolicitante();
        f.ResumenActividades();
    } else {
        f.TotalesParticipante();
        f.ResumenActividades();
        f.GuardarParticipante();
    }
}

}  // namespace tablas
