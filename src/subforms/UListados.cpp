#include "subforms/UListados.h"

#include "common/UTCrypto.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"

#include <QDir>

EErrorListado::EErrorListado(const QString& ruta) : std::runtime_error(TextoErrorListado(ruta).toStdString()), ruta_(ruta) {}

QString EErrorListado::Texto() const { return QString::fromStdString(what()); }

QStringList LineasDeTexto(const QByteArray& textoPlano) {
    const QString texto = plat::fromCp1252(textoPlano);
    QStringList lineas;
    QString actual;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineas.append(actual);
            actual.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            actual.append(c);
        }
    }
    if (!actual.isEmpty()) lineas.append(actual);
    return lineas;
}

QStringList LineasDeListado(const QByteArray& textoPlano, FinListado fin) {
    QStringList lineas = LineasDeTexto(textoPlano);
    if (lineas.isEmpty()) return {};
    lineas.removeFirst();  // the heading
    if (fin == FinListado::HastaPenultima && !lineas.isEmpty()) lineas.removeLast();
    return lineas;
}

QString RutaListado(const QString& nombre) {
    return plat::programPath(QStringLiteral("Llistats/") + nombre + QStringLiteral(".bd"));
}

QString TextoErrorListado(const QString& ruta) {
    return QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(QDir::toNativeSeparators(ruta));
}

QStringList LeerListado(const QString& nombre, FinListado fin) {
    const QString ruta = RutaListado(nombre);
    const std::optional<QByteArray> plano = TCrypto().DesencriptarFicheroEnMemoria(ruta);
    if (!plano) throw EErrorListado(ruta);
    return LineasDeListado(*plano, fin);
}

QStringList LeerListadoOAvisar(const QString& nombre, FinListado fin, bool* leido) {
    if (leido) *leido = false;
    try {
        QStringList lineas = LeerListado(nombre, fin);
        if (leido) *leido = true;
        return lineas;
    } catch (const EErrorListado& e) {
        plat::error(e.Texto());
        return {};
    }
}
