/*
 * Picks a palette for an image by training a one-dimensional neural network on sampled pixels,
 * then finds the nearest palette entry for single colours. Learn runs the whole sequence: Init,
 * the training loop, Fix to round the network to integers, and BuildIndex to sort it by green. It
 * must come before GetPalette and Map, which read the sorted table. Colours are held in the order
 * blue, green, red, while pixels carry red in the low byte.
 */
#include "library/builtins/Gif_NeuQuant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
constexpr int kSpecials = 3; // black, white, background
constexpr int kBackground = 2;
constexpr int kCutNetSize = NeuQuant::kNetSize - kSpecials;
constexpr int kMaxNetPos = NeuQuant::kNetSize - 1;
constexpr int kCycles = 100;
constexpr int kRadiusBiasShift = 6;
// The radius carries 6 fractional bits so that it can shrink by less than one. It starts at 2048,
// meaning 32, and the first decay of 2048 / 30 = 68 leaves 1980, which reads as 30.
constexpr int kInitRadius = 32 << kRadiusBiasShift;
constexpr int kRadiusDec = 30;
constexpr int kInitAlpha = 1 << 10;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kBetaGamma = 1.0; // beta * gamma (1024)
constexpr int kPrimes[] = {499, 491, 487, 503};

int Radius(int biasedRadius)
{
    // A radius of 1 would reach no neighbour, so it becomes 0 and switches the neighbour update
    // off.
    const int rad = biasedRadius >> kRadiusBiasShift;
    return rad <= 1 ? 0 : rad;
}

// A prime that does not divide the pixel count makes the walk visit each pixel once before it
// repeats. For 49900 pixels, 499 divides evenly, so 491 is taken.
int StepFor(int32_t pixelCount)
{
    for (int i = 0; i < 3; ++i)
        if (pixelCount % kPrimes[i] != 0)
            return kPrimes[i];
    return kPrimes[3];
}
} // namespace

void NeuQuant::Init()
{
    for (int i = 0; i < kNetSize; ++i)
    {
        // The trainable neurons start as an even ramp of greys from black upwards; the first three
        // are reserved and set apart.
        const double grey = i < kSpecials ? 0.0 : (255.0 * (i - kSpecials)) / kCutNetSize;
        m_network[i][0] = m_network[i][1] = m_network[i][2] = grey;
        m_freq[i] = 1.0 / kNetSize;
        m_bias[i] = 0.0;
    }
    m_network[1][0] = m_network[1][1] = m_network[1][2] = 255.0;
}

// Finds the closest neuron but returns the one that is closest after its bias is subtracted. The
// true closest gains frequency and loses bias, which makes it less likely to be returned next
// time, while the bias of the others grows. This keeps a few neurons from taking all the samples.
int NeuQuant::Contest(double b, double g, double r)
{
    double bestd = 1e300, bestbiasd = 1e300;
    int bestpos = kSpecials, bestbiaspos = kSpecials;
    for (int i = kSpecials; i < kNetSize; ++i)
    {
        const double* n = m_network[i];
        const double dist = std::fabs(n[0] - b) + std::fabs(n[1] - g) + std::fabs(n[2] - r);
        if (dist < bestd)
        {
            bestd = dist;
            bestpos = i;
        }
        const double biasdist = dist - m_bias[i];
        if (biasdist < bestbiasd)
        {
            bestbiasd = biasdist;
            bestbiaspos = i;
        }
        m_freq[i] -= kBeta * m_freq[i];
        m_bias[i] += kBetaGamma * m_freq[i];
    }
    m_freq[bestpos] += kBeta;
    m_bias[bestpos] -= kBetaGamma;
    return bestbiaspos;
}

// Moves a neuron towards the colour by the fraction alpha: with 0.25, a channel at 100 and a
// target of 200 give 125.
void NeuQuant::AlterSingle(double alpha, int i, double b, double g, double r)
{
    double* n = m_network[i];
    n[0] -= alpha * (n[0] - b);
    n[1] -= alpha * (n[1] - g);
    n[2] -= alpha * (n[2] - r);
}

void NeuQuant::AlterNeighbours(double alpha, int rad, int i, double b, double g, double r)
{
    // Both bounds are exclusive. The lower one keeps the reserved neurons from being moved.
    const int lo = std::max(i - rad, kSpecials - 1);
    const int hi = std::min(i + rad, kNetSize);
    const double radSquared = static_cast<double>(rad) * rad;
    int j = i + 1, k = i - 1, q = 0;
    while (j < hi || k > lo)
    {
        // The pull fades with the square of the distance. For rad 4 the three neighbours on each
        // side get 1, 15/16 and 12/16 of alpha. The caller passes no rad of 0, which would divide
        // by zero.
        const double a = alpha * (radSquared - static_cast<double>(q) * q) / radSquared;
        ++q;
        if (j < hi)
            AlterSingle(a, j++, b, g, r);
        if (k > lo)
            AlterSingle(a, k--, b, g, r);
    }
}

// sampleFactor must be at least 1. Larger values train on fewer pixels, and 10 uses a tenth of
// them.
void NeuQuant::Learn(const uint32_t* pixels, int32_t pixelCount, int32_t sampleFactor)
{
    Init();
    const int32_t samplePixels = pixelCount / sampleFactor;
    // Small frames would have no update period at all; update every sample.
    const int32_t delta = std::max(1, samplePixels / kCycles);
    const int alphadec = 30 + (sampleFactor - 1) / 3;
    const int step = StepFor(pixelCount);
    int alpha = kInitAlpha;
    int biasedRadius = kInitRadius;
    int rad = Radius(biasedRadius);
    int32_t pos = 0;
    for (int32_t i = 0; i < samplePixels;)
    {
        const uint32_t p = pixels[pos];
        const double r = p & 0xFFu, g = (p >> 8) & 0xFFu, b = (p >> 16) & 0xFFu;
        // The first pixel becomes the background colour, kept exactly because the reserved neurons
        // are never trained.
        if (i == 0)
        {
            m_network[kBackground][0] = b;
            m_network[kBackground][1] = g;
            m_network[kBackground][2] = r;
        }
        // A pixel that equals a reserved colour needs no training and would only draw other
        // neurons towards it.
        int j = -1;
        for (int s = 0; s < kSpecials && j < 0; ++s)
            if (m_network[s][0] == b && m_network[s][1] == g && m_network[s][2] == r)
                j = s;
        if (j < 0)
            j = Contest(b, g, r);
        if (j >= kSpecials)
        {
            const double a = static_cast<double>(alpha) / kInitAlpha;
            AlterSingle(a, j, b, g, r);
            if (rad > 0)
                AlterNeighbours(a, rad, j, b, g, r);
        }
        // Added in 64 bits, since the position plus the step could exceed 32 bits in a very large
        // image.
        pos = static_cast<int32_t>((static_cast<int64_t>(pos) + step) % pixelCount);
        if (++i % delta == 0)
        {
            // Learning rate and radius shrink together, so early samples arrange the whole network
            // and later ones only refine single neurons.
            alpha -= alpha / alphadec;
            biasedRadius -= biasedRadius / kRadiusDec;
            rad = Radius(biasedRadius);
        }
    }
    // The order matters: BuildIndex sorts the rounded colours that Fix writes.
    Fix();
    BuildIndex();
}

void NeuQuant::Fix()
{
    for (int i = 0; i < kNetSize; ++i)
    {
        for (int c = 0; c < 3; ++c)
            m_colourMap[i][c] = std::clamp(static_cast<int>(std::floor(m_network[i][c] + 0.5)), 0, 255);
        // Keeps the neuron's original number with its colour when BuildIndex swaps the rows.
        m_colourMap[i][3] = i;
    }
}

// Selection sort by green, then for each green value the middle of its run.
void NeuQuant::BuildIndex()
{
    int previous = 0, start = 0;
    for (int i = 0; i < kNetSize; ++i)
    {
        int smallest = i;
        for (int j = i + 1; j < kNetSize; ++j)
            if (m_colourMap[j][1] < m_colourMap[smallest][1])
                smallest = j;
        if (smallest != i)
            for (int c = 0; c < 4; ++c)
                std::swap(m_colourMap[i][c], m_colourMap[smallest][c]);
        const int green = m_colourMap[i][1];
        if (green != previous)
        {
            // With sorted greens 0, 0, 5, reaching the 5 at i = 2 sets the entry for 0 to 1 and
            // those for 1 to 4 to 2, the next colour above them.
            m_greenIndex[previous] = (start + i) >> 1;
            for (int g = previous + 1; g < green; ++g)
                m_greenIndex[g] = i;
            previous = green;
            start = i;
        }
    }
    // Closes the last run, which no later green value ends. Greens above it point to the last
    // colour.
    m_greenIndex[previous] = (start + kMaxNetPos) >> 1;
    for (int g = previous + 1; g < 256; ++g)
        m_greenIndex[g] = kMaxNetPos;
}

// Writes the colours in sorted order, so the index that Map returns is valid in this palette.
void NeuQuant::GetPalette(GifColorType* colours) const
{
    for (int i = 0; i < kNetSize; ++i)
    {
        colours[i].Red = static_cast<GifByteType>(m_colourMap[i][2]);
        colours[i].Green = static_cast<GifByteType>(m_colourMap[i][1]);
        colours[i].Blue = static_cast<GifByteType>(m_colourMap[i][0]);
    }
}

// Searches outwards from the green index; a direction stops once the green
// difference alone is no closer than the best match.
uint8_t NeuQuant::Map(int32_t red, int32_t green, int32_t blue) const
{
    // 1000 is above the largest possible distance of 3 * 255 = 765, so the first colour examined
    // is always accepted. On a tie the earlier find stays.
    int bestd = 1000, best = 0;
    const auto consider = [&](int at, int greenDistance)
    {
        const int* p = m_colourMap[at];
        const int dist = greenDistance + std::abs(p[0] - blue) + std::abs(p[2] - red);
        if (dist < bestd)
        {
            bestd = dist;
            best = at;
        }
    };
    // green indexes a table and must lie between 0 and 255.
    int i = m_greenIndex[green], j = i - 1;
    while (i < kNetSize || j >= 0)
    {
        if (i < kNetSize)
        {
            const int dist = m_colourMap[i][1] - green;
            // The table is sorted by green, so every colour further this way is at least as far
            // off and the direction can be closed.
            if (dist >= bestd)
                i = kNetSize;
            else
                consider(i++, std::abs(dist));
        }
        if (j >= 0)
        {
            const int dist = green - m_colourMap[j][1];
            if (dist >= bestd)
                j = -1;
            else
                consider(j--, std::abs(dist));
        }
    }
    return static_cast<uint8_t>(best);
}
