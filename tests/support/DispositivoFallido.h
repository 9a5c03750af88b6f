#pragma once
// A device that fails as a full disk does: it passes the first bytes on to the device below it and
// then refuses the rest with the system's reason it was given. EscrituraFallida hands such a device
// to every data-file write while it lives.
#include "common/FicheroDatos.h"

#include <QIODevice>
#include <QString>
#include <algorithm>
#include <memory>

namespace testing_support {

class DispositivoFallido : public QIODevice {
public:
    DispositivoFallido(QIODevice& destino, qint64 limite, const QString& motivo)
        : FDestino(destino), FLimite(limite), FMotivo(motivo) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* datos, qint64 n) override {
        const qint64 cabe = std::clamp<qint64>(FLimite - FEscritos, 0, n);
        if (cabe > 0 && FDestino.write(datos, cabe) != cabe) return -1;
        FEscritos += cabe;
        if (cabe == n) return n;
        setErrorString(FMotivo);
        return -1;
    }

private:
    QIODevice& FDestino;
    qint64 FLimite;
    qint64 FEscritos = 0;
    QString FMotivo;
};

// While it lives, the data-file writes fail with `motivo` after `limite` bytes: the first `veces`
// of them (every one when negative); the later ones go through.
class EscrituraFallida {
public:
    explicit EscrituraFallida(const QString& motivo, int veces = -1, qint64 limite = 100)
        : FVeces(std::make_shared<int>(veces)) {
        SetDispositivoEscrituraParaPruebas([motivo, limite, v = FVeces](QIODevice& f) -> std::unique_ptr<QIODevice> {
            if (*v == 0) return nullptr;
            if (*v > 0) --*v;
            return std::make_unique<DispositivoFallido>(f, limite, motivo);
        });
    }
    ~EscrituraFallida() { SetDispositivoEscrituraParaPruebas({}); }
    EscrituraFallida(const EscrituraFallida&) = delete;
    EscrituraFallida& operator=(const EscrituraFallida&) = delete;

private:
    std::shared_ptr<int> FVeces;
};

}  // namespace testing_support
