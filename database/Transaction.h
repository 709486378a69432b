#pragma once
// A transaction for the life of a scope: begun on construction, rolled back on leaving the
// scope (an exception, an early return) unless commit() was reached. Statements run inside it
// on the same connection read what it has written so far.
#include "Store.h"

class Transaction {
public:
    explicit Transaction(Connection& connection) : m_connection(connection) { m_connection.begin(); }
    ~Transaction()
    {
        if (!m_committed)
            m_connection.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_connection.commit();
        m_committed = true;
    }

private:
    Connection& m_connection;
    bool m_committed = false;
};
