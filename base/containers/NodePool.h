// Nodes of a linked list handed out from blocks the pool owns, each block
// twice the last: nodes taken one after another lie side by side, so a walk
// along a list built in order reads memory in order, and the hardware reads
// it ahead. Given-back nodes are taken again first; a given-back node's
// memory stays the pool's until the pool is cleared.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <typename Node, size_t FirstBlock>
class NodePool
{
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A node as the last one given back left it, or value-initialised.
    Node* Take()
    {
        if (m_free.empty()) {
            const size_t batch = FirstBlock << m_blocks.size();
            m_blocks.push_back(std::make_unique<Node[]>(batch));
            m_free.reserve(m_free.capacity() + batch);
            for (size_t i = batch; i > 0; --i)
                m_free.push_back(&m_blocks.back()[i - 1]);
        }
        Node* node = m_free.back();
        m_free.pop_back();
        return node;
    }
    void Give(Node* node) { m_free.push_back(node); }
    // Frees every block: every node taken is gone.
    void Clear()
    {
        m_free.clear();
        m_blocks.clear();
    }

private:
    std::vector<Node*> m_free;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
};
