#pragma once
// The file cipher of the whole system and its digest helpers.
//
// Container: 8 salt bytes, a 16-byte vector, then AES-256 ciphertext in CBC mode under the key
// SHA-256(salt followed by the passphrase's Windows-1252 bytes). The plain variant adds no padding:
// a final partial block is XORed with the encryption of the last ciphertext block (or of the vector
// when the text is shorter than one block), so the ciphertext has the plaintext's length. The padded
// variant first appends n bytes of value n (16 when the text is already whole blocks).
// There is no authentication: a wrong passphrase or a damaged container deciphers to bytes of the
// same length without any error.
#include <QByteArray>
#include <QString>
#include <optional>

struct evp_md_ctx_st;

class TCrypto {
public:
    TCrypto();  // the passphrase is the build's setting (plat::passphrase())
    explicit TCrypto(const QString& passphrase);
    ~TCrypto();
    TCrypto(const TCrypto&) = delete;
    TCrypto& operator=(const TCrypto&) = delete;

    // Plain variant. Failures raise std::runtime_error carrying the cause.
    QByteArray EncriptarStream(const QByteArray& entrada) const;
    // Raises std::runtime_error when the input is shorter than the 24 bytes of salt and vector.
    QByteArray DesencriptarStream(const QByteArray& entrada) const;
    // The same into a buffer the caller keeps: called again with it, the memory it holds is reused
    // (a new buffer of many megabytes costs a page fault for every 4 KB of it).
    void EncriptarStream(const QByteArray& entrada, QByteArray& salida) const;
    void DesencriptarStream(const QByteArray& entrada, QByteArray& salida) const;
    // Read the source whole and replace the destination atomically; the two may be the same file.
    // They return true or raise std::runtime_error (nothing is written to the destination then).
    bool EncriptarFichero(const QString& origen, const QString& destino) const;
    bool DesencriptarFichero(const QString& origen, const QString& destino) const;
    // The start of a container: its whole blocks deciphered (a container cut anywhere after the
    // salt and vector, e.g. the first bytes of a file). Raises std::runtime_error when the input is
    // shorter than the 24 bytes of salt and vector.
    QByteArray DesencriptarInicio(const QByteArray& entrada) const;
    // Reads and deciphers a file into memory; std::nullopt when it cannot be read or is too short.
    std::optional<QByteArray> DesencriptarFicheroEnMemoria(const QString& origen) const;

    // Padded variant: failures give an empty result and raise nothing.
    QByteArray EncriptarStreamRelleno(const QByteArray& entrada) const;
    QByteArray DesencriptarStreamRelleno(const QByteArray& entrada) const;
    static QByteArray Rellenar(const QByteArray& datos);
    // Drops the last v bytes when the last byte's value v is 1..16; otherwise keeps everything.
    static QByteArray QuitarRelleno(const QByteArray& datos);

    static QString HashSHA256(const QString& texto);  // over Windows-1252 bytes, 64 upper-case hex
    // The same digest of a text given in consecutive pieces, which may split a surrogate pair.
    // Raises std::runtime_error on failure.
    class TResumenSHA256 {
    public:
        TResumenSHA256();
        ~TResumenSHA256();
        TResumenSHA256(const TResumenSHA256&) = delete;
        TResumenSHA256& operator=(const TResumenSHA256&) = delete;
        void Anyadir(QStringView texto);
        QString Final();  // once, after the last piece

    private:
        void convertir(QStringView texto);
        evp_md_ctx_st* FContexto;
        char16_t FAlto = 0;  // a pair's first half that ended the last piece
    };
    static QString HashSHA256Bytes(const QByteArray& bytes);  // over the given bytes
    static QString HashMD5(const QByteArray& bytes);          // upper-case hex, leading '0's removed

    static constexpr int kSalt = 8;
    static constexpr int kVector = 16;
    static constexpr int kCabecera = kSalt + kVector;

private:
    QByteArray cifrar(const QByteArray& entrada) const;
    QByteArray descifrar(const QByteArray& entrada) const;
    void cifrar(const QByteArray& entrada, QByteArray& salida) const;
    void descifrar(const QByteArray& entrada, QByteArray& salida) const;

    QByteArray clave_;  // the passphrase's Windows-1252 bytes
};
