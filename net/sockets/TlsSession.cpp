/*
 * Runs OpenSSL's client side between two memory buffers and leaves the socket to the caller. Start
 * comes first; after that, ciphertext from the peer goes in through PutCiphertext and Handshake or
 * Decrypt works on it. The owner has to collect TakeCiphertext after these calls as well as after
 * Encrypt, since handshake records leave only that way. A failing operation puts its text in
 * m_error through TakeError.
 */
#include "net/sockets/TlsSession.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

TlsSession::~TlsSession()
{
    SSL_free(m_ssl);
    SSL_CTX_free(m_ctx);
}

void TlsSession::TakeError(const char* operation)
{
    m_error = operation;
    if (m_ssl != nullptr)
    {
        // A rejected certificate is reported by its own reason, which says more than the queue's
        // general entry. Without such a rejection the result is X509_V_OK and the queue is used.
        const long verify = SSL_get_verify_result(m_ssl);
        if (verify != X509_V_OK)
        {
            m_error += std::string(": certificate verification failed: ") + X509_verify_cert_error_string(verify);
            ERR_clear_error();
            return;
        }
    }
    const unsigned long code = ERR_get_error();
    if (code != 0)
    {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        m_error += std::string(": ") + text;
    }
    // SSL_get_error also looks at the thread's error queue, so an entry left here could make a
    // later retry look fatal.
    ERR_clear_error();
}

bool TlsSession::Start(const std::string& host)
{
    m_ctx = SSL_CTX_new(TLS_client_method());
    if (m_ctx == nullptr)
    {
        TakeError("SSL_CTX_new");
        return false;
    }
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(m_ctx);
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
    m_ssl = SSL_new(m_ctx);
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    if (m_ssl == nullptr || m_in == nullptr || m_out == nullptr)
    {
        // SSL_set_bio has not run yet, so both buffers still belong to this method; BIO_free
        // accepts null.
        BIO_free(m_in);
        BIO_free(m_out);
        m_in = m_out = nullptr;
        TakeError("SSL_new");
        return false;
    }
    SSL_set_bio(m_ssl, m_in, m_out);
    in_addr literal4;
    in6_addr literal6;
    const bool isAddress = inet_pton(AF_INET, host.c_str(), &literal4) == 1 ||
                           inet_pton(AF_INET6, host.c_str(), &literal6) == 1;
    X509_VERIFY_PARAM* param = SSL_get0_param(m_ssl);
    // An address literal is matched against the certificate's IP entries and sends no server name,
    // which TLS defines for DNS names only.
    const bool named = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1
                                 : SSL_set1_host(m_ssl, host.c_str()) == 1 &&
                                       SSL_set_tlsext_host_name(m_ssl, host.c_str()) == 1;
    if (!named)
    {
        TakeError("host name");
        return false;
    }
    SSL_set_connect_state(m_ssl);
    return true;
}

TlsSession::Result TlsSession::Handshake()
{
    const int result = SSL_do_handshake(m_ssl);
    if (result == 1)
        return Result::Done;
    const int error = SSL_get_error(m_ssl, result);
    // An empty memory buffer counts as "try again", so this means that more ciphertext is needed.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
        return Result::Pending;
    TakeError("TLS handshake");
    return Result::Failed;
}

void TlsSession::PutCiphertext(const uint8_t* bytes, size_t length)
{
    if (length > 0)
        BIO_write(m_in, bytes, static_cast<int>(length));
}

void TlsSession::TakeCiphertext(std::vector<uint8_t>& out)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(m_out, &data);
    if (length <= 0)
        return;
    // data points into the buffer itself, so the bytes are copied before the reset.
    out.insert(out.end(), data, data + length);
    (void)BIO_reset(m_out);
}

bool TlsSession::Encrypt(const uint8_t* bytes, size_t length)
{
    size_t written = 0;
    if (length == 0)
        return true;
    if (SSL_write_ex(m_ssl, bytes, length, &written) == 1 && written == length)
        return true;
    TakeError("TLS write");
    return false;
}

bool TlsSession::Decrypt(std::vector<uint8_t>& out, bool& closed)
{
    uint8_t chunk[16 * 1024];
    // Reads until OpenSSL wants more, because poll on the socket cannot show plaintext left inside
    // the session.
    for (;;)
    {
        size_t read = 0;
        if (SSL_read_ex(m_ssl, chunk, sizeof chunk, &read) == 1)
        {
            out.insert(out.end(), chunk, chunk + read);
            continue;
        }
        const int error = SSL_get_error(m_ssl, 0);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            return true;
        if (error == SSL_ERROR_ZERO_RETURN)
        {
            closed = true;
            return true;
        }
        TakeError("TLS read");
        return false;
    }
}
