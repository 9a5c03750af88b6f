/*
 * Loads three listings into global vectors, either on the calling thread or on a worker whose end
 * is awaited later. Each line is split at its first tab and becomes one entry. The vectors have no
 * lock, so while a worker runs no other thread may read them until its future has been collected.
 * A listing error thrown in the worker is carried by the future and reaches the error box when the
 * future is collected.
 */
#include "subforms/UListadosInicio.h"

#include "platform/MessageBoxes.h"
#include "subforms/UListados.h"

#include <functional>
#include <system_error>

L_registros ListaIAE;
L_registros ListaCNAE;
L_registros ListaCodisSIC;

void DividirLinea(QString& Codigo, QString& Descripcion, const QString& Linea) {
    const qsizetype tab = Linea.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        Codigo.clear();
        Descripcion = Linea;
    } else {
        Codigo = Linea.left(tab);
        Descripcion = Linea.mid(tab + 1);
    }
}

void CargarListado(L_registros& Lista, const QString& Nombre) {
    Lista.clear();
    const QStringList lineas = LeerListado(Nombre, FinListado::HastaUltima);
    Lista.reserve(static_cast<size_t>(lineas.size()));
    for (const QString& linea : lineas) {
        QString codigo, descripcion;
        DividirLinea(codigo, descripcion, linea);
        Lista.push_back({codigo + QLatin1Char(' '), descripcion + QLatin1Char(' ')});
    }
}

void CargarListadosInicio() {
    CargarListado(ListaIAE, QStringLiteral("IAE98"));
    CargarListado(ListaCNAE, QStringLiteral("cnae"));
    CargarListado(ListaCodisSIC, QStringLiteral("CodisSIC"));
}

namespace {

// A load of the lists; when one cannot be read, its file error in an error box, on the thread of the
// windows.
bool MostrandoError(const std::function<void()>& carga) {
    try {
        carga();
        return true;
    } catch (const EErrorListado& e) {
        plat::error(e.Texto());
        return false;
    }
}

}  // namespace

bool IniciarListados() { return MostrandoError(CargarListadosInicio); }

std::future<void> EmpezarListados() {
    try {
        return std::async(std::launch::async, CargarListadosInicio);
    } catch (const std::system_error&) {
        return {};
    }
}

bool IniciarListados(std::future<void>& enCurso) {
    // An invalid future means that no worker was started, or that its result was already taken,
    // because get() leaves the future invalid.
    if (!enCurso.valid()) return IniciarListados();
    return MostrandoError([&enCurso] { enCurso.get(); });
}
