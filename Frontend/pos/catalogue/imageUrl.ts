/** The counter's product pictures follow the one image address rule of the interface. */
export { DEFAULT_PRODUCT_IMAGE, MEDIA_ORIGIN, resolveImageUrl } from '@/common/imageUrl'
