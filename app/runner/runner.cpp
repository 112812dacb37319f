// placeholder so the runner library is never empty
