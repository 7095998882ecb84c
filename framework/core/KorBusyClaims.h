// The runs that keep the program from closing. Each run holds its own claim
// for its life, so runs may end in any order: the program is busy while any
// claim lasts.
#pragma once

class CKorBusyClaims
{
public:
    bool IsBusy() const { return m_nClaims > 0; }

private:
    friend class CKorBusyClaim;
    int m_nClaims = 0;
};

// One claim on the counter for the claim's life; none without a counter.
class CKorBusyClaim
{
public:
    explicit CKorBusyClaim(CKorBusyClaims* pClaims) : m_pClaims(pClaims)
    {
        if (m_pClaims != nullptr)
            ++m_pClaims->m_nClaims;
    }
    ~CKorBusyClaim()
    {
        if (m_pClaims != nullptr)
            --m_pClaims->m_nClaims;
    }
    CKorBusyClaim(const CKorBusyClaim&) = delete;
    CKorBusyClaim& operator=(const CKorBusyClaim&) = delete;

private:
    CKorBusyClaims* m_pClaims;
};
