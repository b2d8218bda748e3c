// The neural-net colour quantiser (NeuQuant, floating-point form) with three
// reserved neurons: black, white and the frame's first sampled colour. It
// learns a 256-colour palette from a frame and maps each pixel to it.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <vector>

// Fewer pixels than the largest sampling prime cannot be stepped through.
constexpr int32_t kNeuQuantMinPixels = 503;

class NeuQuant
{
public:
    static constexpr int kNetSize = 256;

    // Learns from pixels (red in the low byte) with a sample factor of 1..30,
    // then builds the palette sorted by green. pixelCount >= kNeuQuantMinPixels.
    void Learn(const uint32_t* pixels, int32_t pixelCount, int32_t sampleFactor);
    // The learned palette in sorted order.
    void GetPalette(GifColorType* colours) const;
    // The sorted palette position closest to the colour.
    uint8_t Map(int32_t red, int32_t green, int32_t blue) const;

    // Neuron n's learned colour (blue, green, red) before sorting, for checks.
    const double* Neuron(int n) const { return m_network[n]; }

private:
    void Init();
    int Contest(double b, double g, double r);
    void AlterSingle(double alpha, int i, double b, double g, double r);
    void AlterNeighbours(double alpha, int rad, int i, double b, double g, double r);
    void Fix();
    void BuildIndex();

    double m_network[kNetSize][3]; // blue, green, red
    double m_bias[kNetSize];
    double m_freq[kNetSize];
    int m_colourMap[kNetSize][4]; // blue, green, red, neuron number
    int m_greenIndex[256];
};
