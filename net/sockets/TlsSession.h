// A TLS client session over memory buffers, so that the socket below stays
// non-blocking and is read and written by its owner (with MSG_NOSIGNAL).
// The peer's certificate is verified against the system's trust store
// (SSL_CERT_FILE and SSL_CERT_DIR name others) and must name the host:
// its DNS name, or its IP address for an address literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct bio_st BIO;

class TlsSession
{
public:
    TlsSession() = default;
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    bool Start(const std::string& host);

    enum class Result
    {
        Done,
        Pending,
        Failed,
    };
    Result Handshake();

    // Ciphertext that arrived from the peer.
    void PutCiphertext(const uint8_t* bytes, size_t length);
    // Appends the ciphertext waiting to go to the peer.
    void TakeCiphertext(std::vector<uint8_t>& out);
    bool Encrypt(const uint8_t* bytes, size_t length);
    // Appends the plaintext that can be read now; false on a fatal error.
    // closed is set when the peer ended the session.
    bool Decrypt(std::vector<uint8_t>& out, bool& closed);

    // Why the last operation failed.
    const std::string& Error() const { return m_error; }

private:
    void TakeError(const char* operation);

    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
    BIO* m_in = nullptr;  // owned by m_ssl
    BIO* m_out = nullptr; // owned by m_ssl
    std::string m_error;
};
