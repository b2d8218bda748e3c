// Linked with the whole of one layer library and the layers below it: the
// program links only if no object of the layer needs a layer above.
int main()
{
    return 0;
}
