#pragma once
// What the bench cases share: a temporary program folder with its applications folder, and the
// participant annexes of a full application as the frame writes them.
#include "common/FicheroDatos.h"
#include "platform/ProgramFolder.h"
#include "subforms/UFrame_empresas.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace bench {

struct Carpeta {
    QTemporaryDir dir;
    Carpeta() {
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds"));
        plat::setProgramFolder(dir.path());
    }
    ~Carpeta() { plat::setProgramFolder(QString()); }
};

// Participants 1..n, each the frame's current fields and tables under its own tax id and name.
inline void AnyadirParticipantes(TFrame_empresas* frame, const TXMLAnexosType& anexos, int n) {
    for (int i = 1; i <= n; ++i) {
        frame->Edit(QStringLiteral("fitxemnif"))->setText(QStringLiteral("B%1").arg(10000000 + i));
        frame->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("Empresa %1").arg(i));
        const TXMLAnexoType a = anexos.Add();
        a.Set_Id(QString::number(i));
        frame->GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
        frame->GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
    }
}

}  // namespace bench
