// Placeholder until the core speaks the socket protocol.
int main()
{
    return 0;
}
