#include "framework/UBloqueoCampos.h"

#include "framework/FocoCampo.h"
#include "framework/UCampos.h"

#include <QEvent>
#include <QHash>
#include <QWidget>
#include <memory>

namespace {

const QColor kEditable = campo::DesdeNumero(0xCDF4FE);
const QColor kNoAplica = campo::DesdeNumero(0xEFEFEF);
const QColor kBlanco = QColor(Qt::white);

// The state the unlock gives one component, from its row and its registry options.
void DesbloquearEntrada(const TComponentes::TEntrada& en, const TFilaControl* fila,
                        const QList<TComponentes::TEntrada>& todas) {
    TCampo* c = en.Envoltorio;
    if (!c || (en.Opciones & ocSinBloqueo)) return;
    TDesbloqueo d = fila ? fila->Desbloqueo : TDesbloqueo::Editable;
    if (d == TDesbloqueo::Intacto) return;
    // A read-only row that declares no unlock of its own stays read-only: the program alone fills it.
    if (fila && (fila->Banderas & bfSoloLectura) && d == TDesbloqueo::Editable) d = TDesbloqueo::SoloLectura;
    const bool edit = c->Clase() == ILecturaFormulario::TClase::Edit && c->Datos();
    if (d == TDesbloqueo::Editable && edit && c->Datos()->ObligadoSi()) {
        // Declaring no unlock of its own, it is open only while the edit it depends on has text.
        const std::unique_ptr<TCampo> dependencia = CrearCampo(c->Datos()->ObligadoSi());
        if (dependencia && dependencia->Clase() == ILecturaFormulario::TClase::Edit && dependencia->Datos()) {
            const bool abre = !dependencia->Vacio();
            c->SetEstado(abre, abre ? kEditable : kNoAplica);
        }
        return;
    }
    // A field a rule computes stays so.
    if (edit && c->Tag() == kTagCalculado) {
        c->SetEstado(false, kBlanco);
        return;
    }
    switch (d) {
    case TDesbloqueo::Editable:
        c->Desbloquear();
        if (en.Opciones & ocBotonTabla) c->Control()->show();
        break;
    case TDesbloqueo::SoloLectura: c->SetEstado(false, kBlanco); break;
    case TDesbloqueo::SinTextoNoAplica:
        if (c->Vacio()) c->SetEstado(false, kNoAplica);
        else c->Desbloquear();
        break;
    case TDesbloqueo::NoAplica: c->SetEstado(false, kNoAplica); break;
    case TDesbloqueo::SegunTexto:
    case TDesbloqueo::SegunTextoBlanco:
        if (c->Clase() == ILecturaFormulario::TClase::Otra) {
            // A picker button: open while the field it fills has text.
            for (const TComponentes::TEntrada& otra : todas)
                if (otra.Campo && otra.Campo != c && otra.Campo->Foco() == c->Control())
                    c->Control()->setEnabled(!otra.Campo->Vacio());
        } else {
            c->SetEstado(false, c->Vacio() ? kNoAplica : d == TDesbloqueo::SegunTexto ? kEditable : kBlanco);
        }
        break;
    case TDesbloqueo::EditableBlanco: c->SetEstado(true, kBlanco); break;
    case TDesbloqueo::Intacto: break;
    }
}

// The state the lock gives one component: fields disabled and white, tables and buttons disabled,
// a table's command buttons hidden.
void BloquearEntrada(const TComponentes::TEntrada& en) {
    if (!en.Envoltorio || (en.Opciones & ocSinBloqueo)) return;
    if (en.Opciones & ocBotonTabla) en.Envoltorio->Control()->hide();
    else en.Envoltorio->Bloquear();
}

// Keeps each field's explanation in step with its enabled state and colour; one for all fields.
class TExplicacion : public QObject {
public:
    TExplicacion(QObject* padre, const TConstructorControles& filas) : QObject(padre), FFilas(filas) {}

    void Actualizar(QWidget* w) const {
        const TFilaControl* fila = FFilas.Fila(w);
        const auto* p = dynamic_cast<const TPropiedadesControl*>(w);
        const QString motivo = fila && p && !w->isEnabled() ? bloqueo::MotivoBloqueo(*fila, p->Color()) : QString();
        // The reason each field was given is kept here, not in a property of the field read by
        // name: a form has thousands of fields to watch as it is made, and most never get one.
        const auto dado = FMotivos.constFind(w);
        const QString antes = dado == FMotivos.cend() ? QString() : *dado;
        if (motivo == antes) return;
        // Only the text this gave: a tool tip of the field's own stays.
        if (w->toolTip() == antes) w->setToolTip(motivo);
        if (w->accessibleDescription() == antes) w->setAccessibleDescription(motivo);
        if (motivo.isEmpty()) FMotivos.remove(w);
        else FMotivos.insert(w, motivo);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) Actualizar(static_cast<QWidget*>(o));
        return QObject::eventFilter(o, e);
    }

private:
    const TConstructorControles& FFilas;
    // The reason given to each field that has one. Its fields are watched from when they are made,
    // once: no field made later joins, so a key is never a new field in a gone one's place.
    mutable QHash<const QWidget*, QString> FMotivos;
};

}  // namespace

namespace bloqueo {

QString MotivoBloqueo(const TFilaControl& fila, const QColor& color) {
    if (fila.Tag == kTagCalculado)
        return fila.Banderas & bfImporte ? QStringLiteral("Es calcula a partir dels pressupostos.")
                                         : QStringLiteral("Es copia d'un altre apartat de la sol·licitud.");
    if (color == kNoAplica) return QStringLiteral("Respongui primer la pregunta de la qual depèn.");
    // Filled by its button or copied: the program alone writes it.
    if ((fila.Banderas & bfSoloLectura) || fila.Desbloqueo == TDesbloqueo::SoloLectura)
        return fila.CompoFoco && *fila.CompoFoco ? QStringLiteral("S'omple amb el botó del costat.")
                                                 : QStringLiteral("Es copia d'un altre apartat de la sol·licitud.");
    return {};
}

void ExplicarBloqueos(const TConstructorControles& filas) {
    TExplicacion* explicacion = nullptr;
    for (QObject* o : filas.Componentes()) {
        auto* w = qobject_cast<QWidget*>(o);
        const TFilaControl* f = w ? filas.Fila(w) : nullptr;
        if (!f || f->Tipo == TTipoControl::Boton || !dynamic_cast<TPropiedadesControl*>(w)) continue;
        if (!explicacion) {
            // Once per table set (a form and the frame inside it have one each): naming their
            // controls again adds no second watcher.
            const QString nombre = QStringLiteral("ExplicacionBloqueos%1").arg(quintptr(&filas));
            if (w->window()->findChild<QObject*>(nombre, Qt::FindDirectChildrenOnly)) return;
            explicacion = new TExplicacion(w->window(), filas);
            explicacion->setObjectName(nombre);
        }
        w->installEventFilter(explicacion);
        explicacion->Actualizar(w);
    }
}

void Bloquear(const TComponentes& registro) {
    for (const TComponentes::TEntrada& en : registro.Entradas()) BloquearEntrada(en);
}

void Desbloquear(const TComponentes& registro, const TConstructorControles& filas, QStringList& fallidos) {
    const QList<TComponentes::TEntrada> todas = registro.Entradas();
    for (const TComponentes::TEntrada& en : todas) {
        // Each control on its own: one that fails must not leave the rest locked.
        try {
            DesbloquearEntrada(en, filas.Fila(en.Componente), todas);
        } catch (...) {
            fallidos.append(en.Componente->objectName());
        }
    }
}

}  // namespace bloqueo
